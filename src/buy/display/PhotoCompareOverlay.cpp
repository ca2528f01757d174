/*
 * Builds the photo comparison as two layers: a column of the watermarked grid, a divider and the
 * "Show products" button, and three buttons floating over the grid. Clicks go to PhotoCompare,
 * which changes the compare session or its history; historyChanged then leads back to
 * followHistory, which shows or hides Previous and Next. The floating buttons are in no layout, so
 * placeButtons positions them after each history change and each resize.
 */
#include "buy/display/PhotoCompareOverlay.h"

#include "buy/display/PhotoCompare.h"
#include "buy/state/BuyState.h"
#include "choose/compare/CompareView.h"
#include "render/display/WatermarkOverlay.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/CapsuleButton.h"
#include "ui/Divider.h"
#include "ui/section/SectionContext.h"

#include <QVBoxLayout>

namespace corvane::buy {

namespace {

constexpr int kHistoryPadding = 10;
constexpr int kHistorySpacing = 6;
constexpr int kClosePadding = 12;

}  // namespace

PhotoCompareOverlay::PhotoCompareOverlay(PhotoCompare& compare, QWidget* parent) : QWidget(parent), m_compare(compare) {
    const ui::SectionContext& context = compare.context();
    store::StudioCatalogue& catalogue = context.catalogue;
    BuyState& state = compare.state();

    choose::CompareViewConfig config;
    config.allowsHighlight = true;
    config.background = QColor::fromRgbF(0.96f, 0.96f, 0.96f);
    config.bwContrast = catalogue.settings().bwContrast;
    // The captured comparison must outlive the view, which the constructor's own condition on
    // `compare` ensures.
    config.onDoubleClick = [&compare](const QUuid& id) { compare.narrow(id); };
    auto view = std::make_unique<choose::CompareView>(state.photoCompare(), context, std::move(config));
    // Kept as a plain pointer before the view is moved into the layered widget, which owns it from
    // then on.
    m_view = view.get();
    std::unique_ptr<QWidget> layered =
        display::WatermarkOverlay::over(std::move(view), context.preferences, catalogue.settings().watermarkText());
    // The settings handler below calls setText on this pointer, so the overlay has to be found
    // among the descendants of the layered widget.
    m_watermark = layered->findChild<display::WatermarkOverlay*>();
    // Released without an owner until layout->addWidget makes it a child of this widget.
    m_grid = layered.release();

    m_showProducts = new ui::Button(QStringLiteral("Show products"), ui::ButtonStyle::Plain);
    m_showProducts->setSymbol(QStringLiteral("bag"));
    m_showProducts->setToolTip(QStringLiteral("Close the photos and return to the product designer"));
    m_showProducts->setFont(ui::textFont(ui::TextStyle::Callout, QFont::DemiBold));
    m_showProducts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Measured after the symbol and font are set, as both can change the hint; 11 points are added
    // above and below, so a hint of 20 gives a height of 42.
    m_showProducts->setFixedHeight(m_showProducts->sizeHint().height() + 2 * 11);
    m_showProducts->setAutoFillBackground(true);
    QPalette palette = m_showProducts->palette();
    // Both roles get the colour, so the automatic fill shows it whichever of the two is the
    // button's background role.
    palette.setColor(QPalette::Button, ui::colors::controlBackground());
    palette.setColor(QPalette::Window, ui::colors::controlBackground());
    m_showProducts->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new ui::Divider);
    layout->addWidget(m_showProducts);

    // Created with this widget as parent and after the grid joined it, so these buttons start out
    // stacked above the grid.
    m_back = new ui::CapsuleButton(QStringLiteral("chevron.backward"), QStringLiteral("Previous"), true, this);
    m_back->setToolTip(QStringLiteral("Go back to the previous comparison"));
    m_forward = new ui::CapsuleButton(QStringLiteral("chevron.forward"), QStringLiteral("Next"), false, this);
    m_forward->setToolTip(QStringLiteral("Go forward to the next comparison"));
    m_close = new ui::Button(QString(), ui::ButtonStyle::Plain, ui::ControlSize::Large, this);
    m_close->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_close->setTint(ui::colors::secondaryLabel());
    m_close->setToolTip(QStringLiteral("Close the comparison (Esc)"));

    connect(m_back, &QAbstractButton::clicked, &compare, &PhotoCompare::goBack);
    connect(m_forward, &QAbstractButton::clicked, &compare, &PhotoCompare::goForward);
    connect(m_close, &QAbstractButton::clicked, &compare, &PhotoCompare::clear);
    // Leaving for the products is the same act as closing: the product area returns because the
    // comparison is empty.
    connect(m_showProducts, &QAbstractButton::clicked, &compare, &PhotoCompare::clear);
    connect(&compare, &PhotoCompare::historyChanged, this, &PhotoCompareOverlay::followHistory);
    // The watermark names the company, a setting of the order documents.
    connect(&catalogue, &store::StudioCatalogue::makeSettingsChanged, this,
            [this, &catalogue] { m_watermark->setText(catalogue.settings().watermarkText()); });
    // Sets the first visibility and positions, since a history that already exists sends no
    // signal.
    followHistory();
}

void PhotoCompareOverlay::followHistory() {
    const choose::ComparisonHistory history = m_compare.history();
    m_back->setVisible(!history.backStack().empty());
    m_forward->setVisible(!history.forwardStack().empty());
    placeButtons();
}

void PhotoCompareOverlay::placeButtons() {
    ui::CapsuleButton::placeRow({m_back, m_forward}, QPoint(kHistoryPadding, kHistoryPadding), kHistorySpacing);
    const QSize close = m_close->sizeHint();
    // Measured from the right edge: at a width of 800 and a hint 28 wide, x is 800 - 12 - 28 =
    // 760.
    m_close->setGeometry(width() - kClosePadding - close.width(), kClosePadding, close.width(), close.height());
    // The grid covers the same corner, so the button must stay on top to be seen and clicked.
    m_close->raise();
}

void PhotoCompareOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

}  // namespace corvane::buy
