/*
 * Builds the album, print box and digital designers from one shared set of services: the state,
 * the shell and two factories for the controls a designer places itself. It also starts the
 * reactions that keep the album and print box in step with their types.
 */
#include "buy/screens/DesignerPanes.h"

#include "buy/display/BuyDisplay.h"
#include "buy/display/DisplayButtons.h"
#include "buy/products/AlbumBindings.h"
#include "buy/products/PrintBoxBindings.h"
#include "buy/screens/AlbumDesigner.h"
#include "buy/screens/DesignerLayout.h"
#include "buy/screens/DigitalDesigner.h"
#include "buy/screens/PrintBoxDesigner.h"
#include "ui/section/SectionContext.h"

namespace corvane::buy {
namespace {

// Both factories hold the context by reference, so it must outlive whatever keeps them. The
// display is looked up only when the button is asked for, and without one the factory returns
// null.
DesignerServices servicesOf(const BuyPaneContext& context) {
    return DesignerServices{
        context.state,
        context.section.shell,
        [&context](QWidget* parent) { return makeProductCategoryPicker(context, parent); },
        [&context](QWidget* parent) -> QWidget* {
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

// Called for its effect on the state; it creates no object to own, hence the null result and the
// unused parent.
QObject* followDesignTypes(const BuyPaneContext& context, QObject*) {
    products::followAlbumTypeChanges(context.state);
    products::followPrintBoxTypeChanges(context.state);
    return nullptr;
}

}  // namespace corvane::buy
