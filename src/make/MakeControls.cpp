#include "make/MakeControls.h"

#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace corvane::make {

namespace {
constexpr int kTile = 60;
const ui::Shadow kTileShadow{QColor::fromRgbF(0.933f, 0.49f, 0.361f, 0.45f), 12, QPointF(0, 5)};

QSize textSize(const QFont& font, const QString& text) { return QFontMetrics(font).size(Qt::TextSingleLine, text); }

/// Symbol and text side by side, centred in `rect`.
void paintSymbolAndText(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& text,
                        const QFont& font, const QColor& color, int gap) {
    const int symbolSize = QFontMetrics(font).height();
    const QSize label = textSize(font, text);
    const qreal width = symbolSize + gap + label.width();
    const qreal x = rect.center().x() - width / 2;
    ui::SymbolRegistry::instance().paint(
        painter, QRectF(x, rect.center().y() - symbolSize / 2.0, symbolSize, symbolSize), symbol, color);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(x + symbolSize + gap, rect.top(), label.width() + 1, rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}
}  // namespace

QColor coral() { return ui::colors::accentCoral(); }

void fillCoralGradient(QPainter& painter, const QRectF& rect, qreal radius) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, coral());
    gradient.setColorAt(1, ui::colors::withOpacity(coral(), 0.78));
    painter.fillPath(ui::continuousRoundedRect(rect, radius), gradient);
}

IconTile::IconTile(QWidget* parent) : QWidget(parent) {
    const QMarginsF margins = ui::shadowMargins(kTileShadow);
    setFixedSize(QSize(kTile, kTile) +
                 QSize(int(margins.left() + margins.right()), int(margins.top() + margins.bottom())));
}

void IconTile::setSymbol(const QString& name) {
    m_symbol = name;
    update();
}

QSize IconTile::sizeHint() const { return size(); }

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QMarginsF margins = ui::shadowMargins(kTileShadow);
    const QRectF tile(margins.left(), margins.top(), kTile, kTile);
    ui::paintShadow(painter, tile, 18, kTileShadow, devicePixelRatioF());
    fillCoralGradient(painter, tile, 18);
    const qreal symbol = 26;
    ui::SymbolRegistry::instance().paint(
        painter, QRectF(tile.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol)), m_symbol, Qt::white);
}

TabPill::TabPill(const QString& symbol, const QString& title, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_symbol(symbol) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize TabPill::sizeHint() const {
    const QFont font = ui::textFont(ui::TextStyle::Callout, QFont::DemiBold);
    const QSize label = textSize(font, text());
    return {16 + QFontMetrics(font).height() + 7 + label.width() + 16, 9 + label.height() + 9};
}

void TabPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QColor content = ui::colors::secondaryLabel();
    if (isChecked()) {
        fillCoralGradient(painter, r, r.height() / 2);
        content = Qt::white;
    } else {
        ui::paintCapsule(painter, r, ui::colors::withOpacity(ui::colors::label(), 0.06));
    }
    paintSymbolAndText(painter, r, m_symbol, text(), ui::textFont(ui::TextStyle::Callout, QFont::DemiBold), content, 7);
}

ExportButton::ExportButton(QWidget* parent) : KeyboardFocusRing<QAbstractButton>(parent) {
    setText(QStringLiteral("Export video…"));
    setCursor(Qt::PointingHandCursor);
}

QSize ExportButton::sizeHint() const {
    const QFont font = ui::textFont(ui::TextStyle::Headline);
    const QSize label = textSize(font, text());
    return {18 + QFontMetrics(font).height() + 6 + label.width() + 18, 10 + label.height() + 10};
}

void ExportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (isEnabled())
        fillCoralGradient(painter, r, 11);
    else
        painter.fillPath(ui::continuousRoundedRect(r, 11), ui::colors::withOpacity(ui::colors::gray(), 0.25));
    if (isDown()) painter.fillPath(ui::continuousRoundedRect(r, 11), QColor(0, 0, 0, 30));
    paintSymbolAndText(painter, r, QStringLiteral("square.and.arrow.up"), text(), ui::textFont(ui::TextStyle::Headline),
                       Qt::white, 6);
}

QHBoxLayout* stepHeader(std::optional<int> step, const QString& symbol, const QString& title) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (step) {
        auto* badge = ui::makeLabel(QString::number(*step), ui::textFont(ui::TextStyle::Caption, QFont::Bold), coral());
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(26, 26);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 13px;")
                                 .arg(ui::colors::withOpacity(coral(), 0.15).name(QColor::HexArgb)));
        row->addWidget(badge);
    }
    row->addWidget(new ui::SymbolIcon(symbol, 13, ui::colors::secondaryLabel()));
    row->addWidget(ui::makeLabel(title, ui::textFont(ui::TextStyle::Headline), ui::colors::label()));
    row->addStretch(1);
    return row;
}

}  // namespace corvane::make
