/*
 * Shows one sheet at a time over the page. A save hands the edited copy to the catalogue and then
 * closes the sheet. The closed signal, not the callbacks, resets the record of what is being
 * edited.
 */
#include "settings/kit/PageSheets.h"

#include "settings/kit/SettingsPage.h"
#include "store/StudioCatalogue.h"
#include "ui/Sheet.h"

namespace corvane::settings {

PageSheets::PageSheets(SettingsPage& page) : m_page(page) {}

void PageSheets::present(QWidget* content, std::function<void()> cleared) {
    close();
    auto* sheet = new ui::Sheet(&m_page);
    sheet->setPadding(0);
    sheet->setContent(content);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &ui::Sheet::closed, this, std::move(cleared));
    // The sheet deletes itself on close, which nulls this QPointer, so close does nothing once it
    // is gone.
    m_sheet = sheet;
    sheet->present();
}

void PageSheets::close() {
    if (m_sheet) m_sheet->close();
}

void PageSheets::calibrate(const RoomScene& room, const CalibrationSheetMaker& makeSheet) {
    QWidget* content = makeSheet(
        room,
        [this](RoomScene updated) {
            m_page.context().catalogue.updateRoomScene(std::move(updated));
            close();
        },
        [this] { close(); });
    present(content, [this] { m_calibratingScene.reset(); });
    // Set after present, since closing a replaced calibration sheet in there may reset this
    // member.
    m_calibratingScene = room;
}

bool PageSheets::canEditLayouts() const { return bool(m_page.context().layoutDesigner); }

void PageSheets::editCustomLayout(const CustomLayout& layout) {
    if (!canEditLayouts()) return;
    QWidget* content = m_page.context().layoutDesigner(
        layout,
        [this](CustomLayout edited) {
            m_page.context().catalogue.saveCustomLayout(std::move(edited));
            close();
        },
        [this] { close(); });
    // Returning before present leaves a sheet that is already open in place.
    if (!content) return;
    present(content, [this] { m_editingCustomLayout.reset(); });
    m_editingCustomLayout = layout;
}

}  // namespace corvane::settings
