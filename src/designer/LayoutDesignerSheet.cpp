/*
 * Wraps a LayoutDesignerView in a self-deleting sheet and routes its save and cancel signals
 * either to the opener's actions or, where an action is empty, to a default that ends in close().
 */
#include "designer/LayoutDesignerSheet.h"

#include "designer/DesignerHeader.h"
#include "designer/LayoutDesignerView.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

namespace corvane::designer {

LayoutDesignerSheet::LayoutDesignerSheet(QWidget* parent, store::StudioCatalogue& catalogue,
                                         platform::Preferences& preferences, CustomLayout layout,
                                         LayoutSaveAction onSave, LayoutCancelAction onCancel)
    : ui::Sheet(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setPadding(0);
    m_view = new LayoutDesignerView(std::move(layout), catalogue, preferences);
    setContent(m_view);
    // Escape is the Cancel button's shortcut: it runs the cancel action rather than closing the sheet itself.
    setEscapeButton(m_view->header()->cancelButton());
    // The action is copied into the connection because it runs long after the constructor has
    // returned. The catalogue is held by reference and must outlive the sheet.
    connect(m_view, &LayoutDesignerView::saveRequested, this, [this, &catalogue, onSave](const CustomLayout& edited) {
        // Returning here skips the default below, so the layout is not also stored and the sheet
        // stays open until the opener closes it.
        if (onSave) return onSave(edited);
        catalogue.saveCustomLayout(edited);
        close();
    });
    connect(m_view, &LayoutDesignerView::cancelRequested, this, [this, onCancel] {
        if (onCancel) return onCancel();
        close();
    });
}

LayoutDesignerSheet* openLayoutDesigner(QWidget* parent, store::StudioCatalogue& catalogue,
                                        platform::Preferences& preferences, CustomLayout layout,
                                        LayoutSaveAction onSave, LayoutCancelAction onCancel) {
    auto* sheet = new LayoutDesignerSheet(parent, catalogue, preferences, std::move(layout), std::move(onSave),
                                          std::move(onCancel));
    sheet->present();
    // The pointer is good only until the sheet closes, so an opener that keeps it should hold it
    // in a QPointer.
    return sheet;
}

}  // namespace corvane::designer
