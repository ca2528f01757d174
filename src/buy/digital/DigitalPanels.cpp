/*
 * Builds the cards of the digital photo area and keeps their parts in step with one photo list.
 * DigitalPhotoPanel::setPhotos passes new photos to the header for the count, to the grid for the
 * pictures and to the cart control, and shows either the hint or the scroll area.
 * DigitalPanelHeader reports a press on Clear through a signal and changes no photos itself.
 * HeaderBesideControl is a separate layout helper that turns from a row into a column when its
 * width runs short.
 */
#include "buy/digital/DigitalPanels.h"

#include "buy/digital/DigitalCart.h"
#include "buy/digital/DigitalPhotoGrid.h"
#include "buy/state/BuyState.h"
#include "ui/Card.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/VerticalScroll.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

ui::CardStyle digitalPanelStyle() {
    ui::CardStyle style;
    style.fill = ui::colors::controlBackground();
    style.border = ui::colors::withOpacity(ui::colors::accent(), 0.12);
    style.borderWidth = 1;
    style.cornerRadius = 14;
    style.shadow = ui::Shadow{};
    style.padding = 14;
    return style;
}

DigitalPanelHeader::DigitalPanelHeader(const QString& symbol, const QString& title, bool offersClear, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolIcon(symbol, 15, ui::colors::accent()), 0, Qt::AlignVCenter);
    row->addWidget(ui::makeLabel(title, ui::textFont(ui::TextStyle::Headline), ui::colors::label()), 0,
                   Qt::AlignVCenter);
    m_count = ui::makeLabel({}, ui::textFont(ui::TextStyle::Subheadline), ui::colors::secondaryLabel());
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch();
    if (offersClear) {
        m_clear = new ui::Button(QStringLiteral("Clear"), ui::ButtonStyle::Plain, ui::ControlSize::Small);
        m_clear->setTint(ui::colors::accent());
        m_clear->setFont(ui::textFont(ui::TextStyle::Caption));
        row->addWidget(m_clear, 0, Qt::AlignVCenter);
        connect(m_clear, &QAbstractButton::clicked, this, &DigitalPanelHeader::clearClicked);
    }
    // Runs last because it writes to both m_count and m_clear; a new header thus starts at "(0)"
    // with Clear hidden.
    setCount(0);
}

void DigitalPanelHeader::setCount(std::size_t count) {
    m_count->setText(QStringLiteral("(%1)").arg(qulonglong(count)));
    if (m_clear) m_clear->setVisible(count != 0);
}

namespace {
constexpr int kBesideGap = 12;
}

HeaderBesideControl::HeaderBesideControl(QWidget* header, QWidget* control, QWidget* parent)
    : QWidget(parent), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_header(header), m_control(control) {
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kBesideGap);
    m_row->addWidget(header, 0, Qt::AlignVCenter);
    m_row->addWidget(control, 1);
    // Maximum makes the size hint the greatest height, so spare height in the parent goes
    // elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// A left-to-right row by itself would ask for the sum of both widths, and a parent keeping to that
// would never make it narrow enough to stack. With a header of 150 and a control of 200 the row
// would ask for 362; this asks for 200.
QSize HeaderBesideControl::minimumSizeHint() const {
    // The height is the present form's.
    return {std::max(m_header->minimumSizeHint().width(), m_control->minimumSizeHint().width()),
            QWidget::minimumSizeHint().height()};
}

void HeaderBesideControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Holds the width against the header's full width, the gap and the control's least width: 150
    // + 12 + 200 fits at 362 and stacks at 361. The present direction plays no part, so changing
    // it cannot flip the answer back.
    const bool fits = width() >= m_header->sizeHint().width() + kBesideGap + m_control->minimumSizeHint().width();
    const auto direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() == direction) return;
    // The height follows: one line, or the two stacked.
    m_row->setDirection(direction);
    // Centred vertically in the row; in the column, no alignment lets the header fill the whole
    // width.
    m_row->setAlignment(m_header, fits ? Qt::AlignVCenter : Qt::Alignment());
    updateGeometry();
}

DigitalPhotoPanel::DigitalPhotoPanel(BuyState& state, ui::ShellRequests& shell, ui::ThumbnailLoader& thumbnails,
                                     const QString& symbol, const QString& title, bool offersClear,
                                     const QString& emptyHint, QWidget* parent)
    : QWidget(parent) {
    auto* card = new ui::Card(digitalPanelStyle(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    card->body()->setSpacing(10);
    m_header = new DigitalPanelHeader(symbol, title, offersClear);
    card->body()->addWidget(m_header);
    m_grid = new DigitalPhotoGrid(state, thumbnails);
    // The photos scroll inside the card once they run taller than the photo area leaves it, so that the control
    // under them, which orders them, stays in view however many there are.
    m_photos = new ui::VerticalScroll(m_grid);
    card->body()->addWidget(m_photos);
    if (!emptyHint.isEmpty()) {
        m_hint = ui::makeLabel(emptyHint, ui::textFont(ui::TextStyle::Caption), ui::colors::tertiaryLabel());
        m_hint->setMinimumHeight(60);
        m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        card->body()->addWidget(m_hint);
    }
    m_control = new DigitalCartControl(DigitalCartControl::Scope::givenPhotos, state.photos(), state.orders(),
                                       state.catalogue(), shell);
    card->body()->addWidget(m_control);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void DigitalPhotoPanel::setPhotos(std::vector<ImageItem> photos) {
    m_header->setCount(photos.size());
    if (m_hint) m_hint->setVisible(photos.empty());
    m_photos->setVisible(!photos.empty());
    // The grid gets a copy because the list is still needed; the control comes last and takes it
    // by move.
    m_grid->setPhotos(photos);
    m_control->setPhotos(std::move(photos));
}

}  // namespace corvane::buy
