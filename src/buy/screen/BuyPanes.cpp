#include "buy/screen/BuyPanes.h"

#include "buy/state/ProductSettings.h"
#include "buy/framed/AddToCart.h"
#include "buy/designs/DesignsPane.h"
#include "buy/designs/DesignsPaneView.h"
#include "buy/framed/FramedOptionFields.h"
#include "buy/display/BuyDisplay.h"
#include "buy/display/DisplayButtons.h"
#include "buy/display/PhotoCompareOverlay.h"
#include "buy/display/ProductComparePane.h"
#include "buy/screen/BuyCategories.h"
#include "buy/screen/LayoutSheetHost.h"
#include "buy/screen/ProductEntries.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/preview/PreviewCanvas.h"
#include "buy/flat/TaggedPrints.h"
#include "buy/screen/DesignerPanes.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"
#include "ui/section/SectionContext.h"

namespace corvane::buy {

namespace {

/// The customer display of one visit: up when the screen appears, down (mode "on" back to "off") when it
/// goes.
class VisitDisplay : public BuyDisplay {
public:
    using BuyDisplay::BuyDisplay;
    ~VisitDisplay() override { disappeared(); }
};

/// The customer display and the photo comparison's window, with the designers' pictures.
QObject* makeBuyDisplay(const BuyPaneContext& context, QObject* parent) {
    auto* display = new VisitDisplay(context.state, context.section, designerPictures(context.state), parent);
    display->appeared();
    return display;
}

/// The designer sheet of the custom layouts, over the Buy screen's window.
QObject* makeLayoutSheetHost(const BuyPaneContext& context, QObject* parent) {
    return new LayoutSheetHost(context.state, qobject_cast<QWidget*>(parent), parent);
}

/// The panes and parts of the Buy screen, one line each.
BuyPanes makeBuyPanes() {
    BuyPanes panes;
    panes.designsPane = [](const BuyPaneContext& c, QWidget* parent) { return new DesignsPaneView(c.state, parent); };
    panes.photoCompare = [](const BuyPaneContext& c, QWidget* parent) -> QWidget* {
        BuyDisplay* display = c.part<BuyDisplay>();
        return display ? new PhotoCompareOverlay(display->photoCompare(), parent) : nullptr;
    };
    panes.productCompare = [](const BuyPaneContext& c, QWidget* parent) {
        return new ProductComparePane(c.state, parent);
    };
    panes.designPreview = [](const BuyPaneContext& c, QWidget* parent) {
        PreviewToolbarHostButtons host;
        if (BuyDisplay* display = c.part<BuyDisplay>()) {
            host.displayMode = new DisplayModeButton(display->customerDisplay());
            host.actualSize = new ActualSizeButton(display->customerDisplay());
        }
        return new PreviewCanvas(c.state, host, parent);
    };
    for (const ProductEntry& entry : productEntries()) panes.designers.try_emplace(entry.pane, entry.designer);
    panes.parts = {&makeBuyDisplay, &followDesignTypes, &makeLayoutSheetHost};
    return panes;
}

}  // namespace

QWidget* makeFramedDesignerPane(const BuyPaneContext& context, QWidget* parent) {
    BuyState& state = context.state;
    ui::ShellRequests& shell = context.section.shell;
    OptionsParts parts;
    parts.categoryPicker = [&context](QWidget* row) { return makeProductCategoryPicker(context, row); };
    parts.framedOptionFields = [&state](QWidget* row) { return new FramedOptionFields(state, row); };
    parts.addTaggedPrints = [&state, &shell] { addTaggedPrintsToCart(state, shell); };
    DesignActions actions;
    actions.saveDesign = [&state] { saveDesignToPane(state); };
    actions.duplicateDesign = [&state] { duplicateDesignInPane(state); };
    actions.showCart = [&shell] { shell.showCart(); };
    actions.addToCart = [&state, &shell] { addDesignToCart(state, shell); };
    auto* designer = new FramedDesigner(state, std::move(parts), std::move(actions), parent);
    designer->actionsPanel()->answerSaveCommand(context.section);
    return designer;
}

const BuyPanes& buyPanes() {
    static const BuyPanes panes = makeBuyPanes();
    return panes;
}

QWidget* makeProductCategoryPicker(const BuyPaneContext& context, QWidget* parent) {
    auto* picker = new ProductCategoryPicker(parent);
    BuyState& state = context.state;
    const auto follow = [picker, &state] {
        const AppSettings& settings = state.catalogue().settings();
        picker->show(settings, enabledCategories(settings), state.design().category);
    };
    QObject::connect(picker, &ProductCategoryPicker::picked, &state, [&state](ProductCategory category) {
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.category = category; });
    });
    QObject::connect(&state, &BuyState::designChanged, picker, [follow](const auto& from, const auto& to) {
        if (from.category != to.category) follow();
    });
    followProductSettings(state.catalogue(), picker, follow);
    follow();
    // One width in every designer: the content width of the options card they share (a designer's card is only
    // ever wider), at most 420 points, so that the segments stand in one arrangement whatever is shown.
    const auto fit = [picker, &state] {
        const std::optional<int> narrowest = sharedOptionsCardWidth(state);
        const QMargins card = optionsCardMargins();
        const int inner = narrowest ? *narrowest - card.left() - card.right() : kPickerWidest;
        // A largest width only: what the cards need stays their own, so the cards never follow the picker.
        picker->setMaximumWidth(std::clamp(inner, 0, kPickerWidest));
    };
    QObject::connect(&state, &BuyState::rowWidthChanged, picker, fit);
    QObject::connect(&state, &BuyState::designerReservesChanged, picker, fit);
    fit();
    return picker;
}

}  // namespace corvane::buy
