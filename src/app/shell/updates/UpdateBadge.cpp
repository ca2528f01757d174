/*
 * Paints a rounded, accent-tinted button by hand from the stored version text and the button's own
 * enabled and pressed state. The widget starts hidden, and setVersion stores the text, rewrites
 * the tooltip and drives visibility from one optional value. Click handling is inherited from
 * QAbstractButton, so whoever creates the badge connects the action.
 */
#include "app/shell/updates/UpdateBadge.h"

#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace corvane::app {

namespace {

constexpr int kBadgeSymbol = 14;
constexpr int kBadgeHeight = 26;

QFont badgeTitleFont() { return ui::textFont(ui::TextStyle::Caption, QFont::DemiBold); }
QFont badgeVersionFont() { return ui::textFont(ui::TextStyle::Caption2); }

}  // namespace

QString updateBadgeHelp(const std::optional<QString>& version) {
    return QStringLiteral("A new version (v") + version.value_or(QString()) +
           QStringLiteral(") is available \u2014 click to update");
}

UpdateBadge::UpdateBadge(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hide();
}

void UpdateBadge::setVersion(const std::optional<QString>& version) {
    m_version = version.value_or(QString());
    setToolTip(updateBadgeHelp(version));
    // Visibility follows the presence of a value, not its text: an empty string still shows the
    // badge.
    setVisible(version.has_value());
    update();
}

QSize UpdateBadge::sizeHint() const { return QSize(184, kBadgeHeight); }

void UpdateBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    const QColor accent = ui::colors::accent();
    // The half-pixel inset centres the 1-wide border on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::colors::withOpacity(accent, 0.35), 1));
    p.setBrush(ui::colors::withOpacity(accent, isDown() ? 0.24 : 0.14));
    p.drawRoundedRect(box, 7, 7);

    const QRect inner = rect().adjusted(8, 5, -8, -5);
    // At height 26 the inner rect spans y 5 to 20 and its integer centre is 12, so the symbol's
    // top is 12 - 7 + 1 = 6, leaving 6 free above and below its 14.
    const QRect symbol(inner.left(), inner.center().y() - kBadgeSymbol / 2 + 1, kBadgeSymbol, kBadgeSymbol);
    ui::SymbolRegistry::instance().paint(p, symbol, QStringLiteral("arrow.down.circle.fill"), accent);
    p.setPen(ui::colors::label());
    p.setFont(badgeTitleFont());
    const QRect text = inner.adjusted(kBadgeSymbol + 6, 0, 0, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Update available"));
    p.setPen(ui::colors::secondaryLabel());
    p.setFont(badgeVersionFont());
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("v") + m_version);
}

}  // namespace corvane::app
