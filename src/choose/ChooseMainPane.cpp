#include "choose/ChooseMainPane.h"

#include "choose/ChooseController.h"
#include "render/display/WatermarkOverlay.h"
#include "store/StudioCatalogue.h"
#include "ui/CapsuleButton.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::choose {

namespace {

/// The history row's inset from the pane's leading edge, and above and below its buttons.
constexpr int kHistoryPadding = 10;
constexpr int kHistoryRowPadding = 6;
constexpr int kHistorySpacing = 6;

}  // namespace

ChooseMainPane::ChooseMainPane(ChooseController& choose, store::StudioCatalogue& catalogue,
                               platform::Preferences& preferences, QWidget* grid, CompareViewFactory makeCompareView,
                               QWidget* parent)
    : QWidget(parent),
      m_choose(choose),
      m_catalogue(catalogue),
      m_preferences(preferences),
      m_makeCompareView(std::move(makeCompareView)),
      m_grid(grid) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = new QStackedWidget(this);
    layout->addWidget(m_content);
    m_content->addWidget(grid);
    buildCompareView();

    // The buttons stand in a row of their own above the content, kept whether they show or not, so that they
    // cover no photo and the photos do not move when they come or go. The padding around them is not theirs
    // to take clicks from.
    m_back = new ui::CapsuleButton(QStringLiteral("chevron.backward"), QStringLiteral("Previous"), true, this);
    m_back->setToolTip(QStringLiteral("Go back to the previous comparison"));
    m_forward = new ui::CapsuleButton(QStringLiteral("chevron.forward"), QStringLiteral("Next"), false, this);
    m_forward->setToolTip(QStringLiteral("Go forward to the next comparison"));
    const int rowHeight = std::max(m_back->sizeHint().height(), m_forward->sizeHint().height());
    layout->setContentsMargins(0, rowHeight + 2 * kHistoryRowPadding, 0, 0);
    connect(m_back, &QAbstractButton::clicked, &choose, &ChooseController::goBackInComparisons);
    connect(m_forward, &QAbstractButton::clicked, &choose, &ChooseController::goForwardInComparisons);

    connect(&choose, &ChooseController::comparisonChanged, this, &ChooseMainPane::followComparison);
    connect(&choose, &ChooseController::historyChanged, this, &ChooseMainPane::followHistory);
    // The contrast is a display setting; the watermark names the company, a setting of the order documents.
    for (auto signal : {&store::StudioCatalogue::displaySettingsChanged, &store::StudioCatalogue::makeSettingsChanged})
        connect(&catalogue, signal, this, &ChooseMainPane::followSettings);
    followComparison();
    followHistory();
}

QColor ChooseMainPane::compareTint() {
    static const QColor tint = QColor::fromRgbF(0.93f, 0.49f, 0.36f, 0.18f);
    return tint;
}

CompareViewConfig ChooseMainPane::compareViewConfig(ChooseController& choose, double bwContrast) {
    CompareViewConfig config;
    config.allowsHighlight = true;
    config.background = compareTint();
    config.bwContrast = bwContrast;
    config.onDoubleClick = [&choose](const QUuid& id) { choose.narrowComparison(id); };
    config.onBackgroundTap = [&choose] { choose.clearComparison(); };
    return config;
}

void ChooseMainPane::buildCompareView() {
    m_bwContrast = m_catalogue.settings().bwContrast;
    std::unique_ptr<QWidget> compared = m_makeCompareView(compareViewConfig(m_choose, m_bwContrast));
    m_compareView = compared.get();
    std::unique_ptr<QWidget> layered =
        display::WatermarkOverlay::over(std::move(compared), m_preferences, m_catalogue.settings().watermarkText());
    m_watermark = layered->findChild<display::WatermarkOverlay*>();
    const bool shown = m_content->count() > 1 && m_content->currentIndex() == 1;
    if (m_content->count() > 1) {
        QWidget* old = m_content->widget(1);
        m_content->removeWidget(old);
        old->deleteLater();
    }
    m_content->insertWidget(1, layered.release());
    if (shown) m_content->setCurrentIndex(1);
}

void ChooseMainPane::followSettings() {
    // The contrast is fixed in a view when it is built; the watermark's text follows at once.
    if (m_catalogue.settings().bwContrast != m_bwContrast)
        buildCompareView();
    else
        m_watermark->setText(m_catalogue.settings().watermarkText());
}

bool ChooseMainPane::showsGrid() const { return m_content->currentWidget() == m_grid; }

void ChooseMainPane::followComparison() { m_content->setCurrentIndex(m_choose.compare().ids().empty() ? 0 : 1); }

bool ChooseMainPane::showsHistory() const { return !m_back->isHidden() || !m_forward->isHidden(); }

void ChooseMainPane::followHistory() {
    const ComparisonHistory& history = m_choose.history();
    const bool back = !history.backStack().empty();
    const bool forward = !history.forwardStack().empty();
    // Every change of the comparison is a step of the history; the row moves only when a button comes or goes.
    if (m_historyShown == std::pair(back, forward)) return;
    m_historyShown = {back, forward};
    m_back->setVisible(back);
    m_forward->setVisible(forward);
    placeHistoryRow();
}

void ChooseMainPane::placeHistoryRow() {
    ui::CapsuleButton::placeRow({m_back, m_forward}, QPoint(kHistoryPadding, kHistoryRowPadding), kHistorySpacing);
}

void ChooseMainPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeHistoryRow();
}

}  // namespace corvane::choose
