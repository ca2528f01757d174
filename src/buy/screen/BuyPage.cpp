#include "buy/screen/BuyPage.h"

#include "buy/screen/BuyPanes.h"
#include "buy/screen/BuyView.h"
#include "ui/section/SectionContext.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace corvane::buy {

BuyPage::BuyPage(const ui::SectionContext& context, const BuyPanes& panes, QWidget* parent)
    : QWidget(parent), m_context(context), m_panes(panes), m_designs(context.orders) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
}

BuyPage::~BuyPage() { delete m_view; }

void BuyPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || m_view) return;
    m_view = new BuyView(m_context, m_designs, m_panes, this);
    layout()->addWidget(m_view);
}

void BuyPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    delete std::exchange(m_view, nullptr);
}

QWidget* makeBuySection(const ui::SectionContext& context) { return new BuyPage(context, buyPanes()); }

}  // namespace corvane::buy
