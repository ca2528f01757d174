#include "make/MakeControls.h"

#include "platform/ShownText.h"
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
const ui::Shadow kMakeButtonShadow{QColor::fromRgbF(0.933f, 0.49f, 0.361f, 0.40f), 9, QPointF(0, 4)};

QSize textSize(const QFont& font, const QString& text) {
    return QFontMetrics(font).size(Qt::TextSingleLine, platform::lineShown(text));
}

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
                     Qt::AlignVCenter | Qt::AlignLeft, platform::lineShown(text));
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

CoralActionButton::CoralActionButton(const QString& text, Shape shape, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_shape(std::move(shape)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
}

QMarginsF CoralActionButton::shadowRoom() const {
    return m_shape.shadow ? ui::shadowMargins(kMakeButtonShadow) : QMarginsF();
}

QSize CoralActionButton::sizeHint() const {
    const QFont font = ui::textFont(ui::TextStyle::Headline);
    const QSize label = textSize(font, text());
    const QMarginsF room = shadowRoom();
    return {int(m_shape.horizontalPadding * 2 + QFontMetrics(font).height() + m_shape.gap + label.width() +
                room.left() + room.right()),
            int(m_shape.verticalPadding * 2 + label.height() + room.top() + room.bottom())};
}

void CoralActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).marginsRemoved(shadowRoom());
    if (isEnabled()) {
        if (m_shape.shadow) ui::paintShadow(painter, r, m_shape.radius, kMakeButtonShadow, devicePixelRatioF());
        fillCoralGradient(painter, r, m_shape.radius);
    } else {
        painter.fillPath(ui::continuousRoundedRect(r, m_shape.radius),
                         ui::colors::withOpacity(ui::colors::gray(), 0.25));
    }
    if (isDown()) painter.fillPath(ui::continuousRoundedRect(r, m_shape.radius), QColor(0, 0, 0, 30));
    paintSymbolAndText(painter, r, m_shape.symbol, text(), ui::textFont(ui::TextStyle::Headline), Qt::white,
                       m_shape.gap);
}

ExportButton::ExportButton(QWidget* parent)
    : CoralActionButton(QStringLiteral("Export video…"), Shape{QStringLiteral("square.and.arrow.up")}, parent) {}

MakeFolderButton::MakeFolderButton(QWidget* parent)
    : CoralActionButton(QStringLiteral("Make folder"), Shape{QStringLiteral("play.fill"), 22, 12, 12, 6, true},
                        parent) {}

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
