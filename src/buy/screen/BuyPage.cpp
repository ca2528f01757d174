#include "buy/screen/BuyPage.h"

#include "buy/screen/BuyPanes.h"
#include "buy/screen/BuyView.h"
#include "buy/screen/ProductArea.h"
#include "store/photos/PhotoDerivatives.h"
#include "ui/KeepPlace.h"
#include "ui/section/SectionContext.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace corvane::buy {

BuyPage::BuyPage(const ui::SectionContext& context, const BuyPanes& panes, QWidget* parent)
    : QWidget(parent), m_context(context), m_panes(panes), m_designs(context.orders) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Small cells decode small pictures.
    m_thumbnails = new ui::ThumbnailLoader(context.images, {160, 320, kThumbnailMaxPixel}, this);
    m_designerNeeds = new KeptDesignerNeeds(this);
}

BuyPage::~BuyPage() { delete m_view; }

void BuyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || m_view) return;
    // The strip's pictures are kept from visit to visit, and a visit tries those that could not be made again.
    m_thumbnails->forgetFailures();
    m_view = new BuyView(m_context, m_designs, *m_thumbnails, *m_designerNeeds, m_panes, this);
    layout()->addWidget(m_view);
    // Shown and laid out to the last level now rather than over the event loop's next turns, so that the page's
    // first painting is of the whole screen in its place (the cards at the widths every product keeps), and its only.
    layout()->activate();
    m_view->show();
    ui::settleLayoutsNow();
}

void BuyPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    delete std::exchange(m_view, nullptr);
}

QWidget* makeBuySection(const ui::SectionContext& context) { return new BuyPage(context, buyPanes()); }

}  // namespace corvane::buy
