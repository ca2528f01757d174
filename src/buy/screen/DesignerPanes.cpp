/*
 * Builds the three designers from one bundle of services derived from the visit's context, so that
 * each gets the same state, shell, category picker and display button; type-change following is
 * set up separately, on the state alone.
 */
#include "buy/screen/DesignerPanes.h"

#include "buy/display/BuyDisplay.h"
#include "buy/display/DisplayButtons.h"
#include "buy/album/AlbumBindings.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/album/AlbumDesigner.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/printbox/PrintBoxDesigner.h"
#include "ui/section/SectionContext.h"

namespace corvane::buy {
namespace {

// Both factories hold `context` by reference, not a copy, so it must outlive every designer that
// may still call them.
DesignerServices servicesOf(const BuyPaneContext& context) {
    return DesignerServices{
        context.state,
        context.section.shell,
        [&context](QWidget* parent) { return makeProductCategoryPicker(context, parent); },
        [&context](QWidget* parent) -> QWidget* {
            // Looked up when the button is asked for, not when the services are built; without a
            // display part the caller gets null.
            BuyDisplay* display = context.part<BuyDisplay>();
            return display ? new DisplayModeButton(display->customerDisplay(), parent) : nullptr;
        },
    };
}

}  // namespace

QWidget* makeAlbumDesignerPane(const BuyPaneContext& context, QWidget* parent) {
    return new AlbumDesigner(servicesOf(context), parent);
}

QWidget* makePrintBoxDesignerPane(const BuyPaneContext& context, QWidget* parent) {
    return new PrintBoxDesigner(servicesOf(context), parent);
}

QWidget* makeDigitalDesignerPane(const BuyPaneContext& context, QWidget* parent) {
    return new DigitalDesigner(servicesOf(context), parent);
}

QObject* followDesignTypes(const BuyPaneContext& context, QObject*) {
    followAlbumTypeChanges(context.state);
    followPrintBoxTypeChanges(context.state);
    return nullptr;
}

}  // namespace corvane::buy
