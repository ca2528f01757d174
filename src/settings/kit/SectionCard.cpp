#include "settings/kit/SectionCard.h"

#include "platform/ShownText.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Card.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::settings {

namespace {

// The header row's measures.
constexpr qreal kPadH = 12, kPadV = 9, kGap = 10, kRadius = 9;
constexpr qreal kTile = 26, kTileRadius = 7, kTileSymbol = 12;
constexpr qreal kBadgePadH = 7, kBadgePadV = 1;
constexpr qreal kChevron = 19, kMinSpace = 4;

QFont titleFont() { return ui::textFont(ui::TextStyle::Headline); }
QFont badgeFont() { return ui::textFont(ui::TextStyle::Caption2, QFont::Bold); }

/// The section's content sits on a plain card under its header.
ui::CardStyle bodyStyle() {
    ui::CardStyle style;
    style.cornerRadius = 10;
    style.padding = 14;
    style.shadow = ui::Shadow{QColor(0, 0, 0, 12), 6, QPointF(0, 2)};
    return style;
}

}  // namespace

QColor settingsAccent() {
    static const QColor accent = QColor::fromRgbF(0.93f, 0.49f, 0.36f, 1.0f);
    return accent;
}

SectionHeader::SectionHeader(const QString& symbol, const QString& title, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_symbol(symbol) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void SectionHeader::setCount(std::optional<std::int64_t> count) {
    if (m_count == count) return;
    m_count = count;
    update();
}

QString SectionHeader::countText() const { return m_count ? QString::number(*m_count) : QString(); }

void SectionHeader::setExpanded(bool expanded) {
    m_expanded = expanded;
    update();
}

QString SectionHeader::chevronSymbol() const {
    return m_expanded ? QStringLiteral("chevron.up.circle.fill") : QStringLiteral("chevron.down.circle.fill");
}

QSize SectionHeader::badgeSize() const {
    const QFontMetricsF fm(badgeFont());
    return QSize(int(std::ceil(fm.horizontalAdvance(countText()) + 2 * kBadgePadH)),
                 int(std::ceil(fm.height() + 2 * kBadgePadV)));
}

QSize SectionHeader::sizeHint() const {
    const QFontMetricsF fm(titleFont());
    qreal width = 2 * kPadH + kTile + kGap + fm.horizontalAdvance(text()) + kMinSpace + kChevron;
    if (m_count) width += kGap + badgeSize().width();
    const qreal content = std::max({kTile, kChevron, fm.height()});
    return QSize(int(std::ceil(width)), int(std::ceil(content + 2 * kPadV)));
}

QSize SectionHeader::minimumSizeHint() const {
    // A long title is elided rather than widening the page.
    return QSize(int(2 * kPadH + kTile + 2 * kGap + kChevron + 60), sizeHint().height());
}

void SectionHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = settingsAccent();
    if (isDown()) p.setOpacity(0.75);

    // The whole rounded rectangle: tint fill, hairline drawn inside the edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::colors::withOpacity(accent, 0.22), 1));
    p.setBrush(ui::colors::withOpacity(accent, 0.12));
    p.drawRoundedRect(frame, kRadius, kRadius);
    if (showsFocusRing()) {
        p.setPen(QPen(ui::colors::withOpacity(ui::colors::accent(), 0.6), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    }

    const qreal midY = height() / 2.0;
    qreal x = kPadH;
    const QRectF tile(x, midY - kTile / 2, kTile, kTile);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(tile, kTileRadius, kTileRadius);
    const QRectF glyph(tile.center().x() - kTileSymbol / 2, tile.center().y() - kTileSymbol / 2, kTileSymbol,
                       kTileSymbol);
    ui::SymbolRegistry::instance().paint(p, glyph, m_symbol, Qt::white);
    x = tile.right() + kGap;

    const qreal chevronLeft = width() - kPadH - kChevron;
    const QSize badge = m_count ? badgeSize() : QSize();
    const qreal titleRoom = chevronLeft - kMinSpace - x - (m_count ? badge.width() + kGap : 0);
    const QFontMetricsF fm(titleFont());
    const QString title = platform::elidedText(fm, text(), Qt::ElideRight, std::max<qreal>(titleRoom, 0));
    const qreal titleWidth = fm.horizontalAdvance(title);
    p.setFont(titleFont());
    p.setPen(ui::colors::label());
    p.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    x += titleWidth + kGap;

    if (m_count) {
        const QRectF capsule(x, midY - badge.height() / 2.0, badge.width(), badge.height());
        const qreal r = capsule.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::colors::withOpacity(Qt::white, 0.8));
        p.drawRoundedRect(capsule, r, r);
        p.setPen(QPen(ui::colors::withOpacity(accent, 0.3), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
        p.setFont(badgeFont());
        p.setPen(accent);
        p.drawText(capsule, Qt::AlignCenter, countText());
    }

    ui::SymbolRegistry::instance().paint(p, QRectF(chevronLeft, midY - kChevron / 2, kChevron, kChevron),
                                         chevronSymbol(), accent);
}

SectionCard::SectionCard(const SettingsSection& section, SettingsPageContext& context, QWidget* parent)
    : QWidget(parent), m_section(section), m_context(context) {
    auto* column = new QVBoxLayout(this);
    // The form's row insets: 6 points above a section, 2 below, none at the sides.
    column->setContentsMargins(0, 6, 0, 2);
    column->setSpacing(8);
    m_header = new SectionHeader(section.symbol, section.title, this);
    column->addWidget(m_header);
    refreshCount();
}

void SectionCard::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    m_header->setExpanded(expanded);
    if (!expanded) {
        // The keyboard focus in the closing content stays with the section, on its header: deleting the
        // control that holds it would leave the window with no focus at all. Focus anywhere else stays put.
        if (m_body && m_body->isAncestorOf(QApplication::focusWidget())) m_header->setFocus(Qt::OtherFocusReason);
        // Gone at once: a closed section keeps no rows, images or pickers alive.
        delete m_body.data();
        return;
    }
    m_body = new ui::Card(bodyStyle(), this);
    m_content = m_section.content(m_context);
    if (m_content) m_body->body()->addWidget(m_content);
    layout()->addWidget(m_body);
    // Shown now rather than on the loop's next turn (as a layout shows what it is given), so that the page
    // can lay the opened section out at once and keep its place.
    m_body->show();
}

void SectionCard::refreshCount() {
    m_header->setCount(m_section.count ? std::optional(m_section.count(m_context.catalogue)) : std::nullopt);
}

}  // namespace corvane::settings
