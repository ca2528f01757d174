/*
 * Builds the print-box designer and keeps its lid drawing, size summary and cart buttons in step
 * with the state. Controls write to the state, and its signals bring the change back: the preview
 * repaints itself, while refreshActions rewrites the whole actions card. Both cart buttons start
 * with the same box line, and the one with prints then starts a job for the tagged photos.
 */
#include "buy/printbox/PrintBoxDesigner.h"

#include "buy/state/ProductSettings.h"
#include "buy/printbox/PrintBoxCart.h"
#include "buy/flat/TaggedPrints.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/printbox/PrintBoxPreviews.h"
#include "buy/printbox/PrintBoxResolution.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/controls/ProductBindings.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/controls/ProductControls.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/printbox/PrintBoxOptionsPanel.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "render/PrintBoxPreview.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/Divider.h"
#include "ui/VerticalScroll.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

PrintBoxFittedPreview::PrintBoxFittedPreview(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // `update` is overloaded, so the version without arguments has to be named. It only schedules
    // a paint, which lets several changes in a row share one redraw.
    connect(&state, &BuyState::printBoxChanged, this, qOverload<>(&QWidget::update));
    followProductSettings(state.catalogue(), this, qOverload<>(&QWidget::update));
}

void PrintBoxFittedPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The width follows from the widget's size at each paint, so resizing needs no code of its
    // own. At 800 by 600 with an aspect of 1.5, the height allows 1.5 × 480 = 720 points but the
    // width only 680, so the lid is drawn 680 wide.
    const double w = printBoxDisplayWidth(size(), printBoxAspect(m_state.catalogue().settings(), m_state.printBox()));
    paintPrintBoxPreview(painter, rect(), printBoxPreview(m_state, w, true), designerRenderContext(m_state));
}

PrintBoxDesigner::PrintBoxDesigner(const DesignerServices& services, QWidget* parent)
    : QWidget(parent), m_state(services.state), m_shell(services.shell) {
    BuyState& state = m_state;
    auto* stack = new PreviewSplitLayout(services.state, this);
    m_preview = new DesignerPreviewArea(new PrintBoxFittedPreview(state));
    // The service is optional; without it the customer display's slot in the toolbar is left
    // unfilled.
    if (services.customerDisplayButton)
        m_preview->tools()->place(ToolSlot::customerDisplay, services.customerDisplayButton(m_preview));
    stack->addWidget(m_preview);
    stack->addWidget(new ui::Divider);

    auto* optionsCard = new ui::Card(optionsCardStyle());
    optionsCard->body()->setSpacing(kProductHeaderGap);
    optionsCard->body()->addWidget(productHeader(services.productPicker));
    m_options = new PrintBoxOptionsPanel(services);
    // The options scroll inside the card when the window leaves the card less height than they need.
    optionsCard->body()->addWidget(new ui::VerticalScroll(m_options));

    auto* actionsCard = new ui::Card(actionsCardStyle());
    actionsCard->body()->setSpacing(12);
    m_sizeSummary = new SizeSummary(QStringLiteral("Box size"));
    m_boxOnly = makeAddToCartButton();
    m_withPrints = makeAddToCartButton();
    m_withPrints->setToolTip(QStringLiteral("Adds the box plus a loose print for every photo tagged “Print”."));
    m_viewCart = new ViewCartButton(state.orders(), m_shell);
    actionsCard->body()->addWidget(m_sizeSummary);
    // The box alone is the Add to Cart every designer has in one place; the box with the tagged prints comes
    // and goes above it.
    addCartFoot(actionsCard->body(), {m_withPrints}, m_boxOnly, m_viewCart);
    connect(m_boxOnly, &QAbstractButton::clicked, this, [this] { addPrintBoxToCart(m_state, m_shell); });
    connect(m_withPrints, &QAbstractButton::clicked, this, [this] {
        // The box line goes first, then one loose-print line per tagged photo.
        addPrintBoxToCart(m_state, m_shell);
        // The member keeps a shared handle on the job after this click handler has returned.
        m_printsJob = addTaggedPrintsToCart(m_state, m_shell);
    });
    stack->addWidget(new DesignerBottomRow(state, optionsCard, actionsCard));

    connect(&state, &BuyState::printBoxChanged, this, &PrintBoxDesigner::refreshActions);
    // The general design matters here because its `printDesign` goes into the text of the button
    // that adds loose prints.
    connect(&state, &BuyState::designChanged, this, &PrintBoxDesigner::refreshActions);
    followProductSettings(state.catalogue(), this, &PrintBoxDesigner::refreshActions);
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &PrintBoxDesigner::refreshActions);
    // The connections report later changes only, so the first fill is made directly. It has to
    // come after the size summary and both buttons exist, since refreshActions uses them
    // unchecked.
    refreshActions();
}

// Works everything out again from the state whichever signal called it, so the order in which
// signals arrive does not matter.
void PrintBoxDesigner::refreshActions() {
    const AppSettings& settings = m_state.catalogue().settings();
    const PrintBoxDesign& box = m_state.printBox();
    m_sizeSummary->showSize(settings, currentPrintBoxSize(currentPrintBoxType(m_state), box));
    const bool canAdd = canAddPrintBox(settings, box);
    m_boxOnly->setText(printBoxOnlyAddToCartText(settings, box));
    m_boxOnly->setEnabled(canAdd);
    const std::vector<ImageItem> tagged = imagesTagged(m_state.photos(), settings, QStringLiteral("Print"));
    // With no photo tagged "Print" this button would add just the box, the same as the other one,
    // so it is hidden.
    m_withPrints->setVisible(!tagged.empty());
    m_withPrints->setText(printBoxWithPrintsAddToCartText(settings, box, tagged, m_state.design().printDesign));
    // Both buttons depend on the same check because both add the box; tagged photos cannot make up
    // for a box that is not ready.
    m_withPrints->setEnabled(canAdd);
}

}  // namespace corvane::buy
