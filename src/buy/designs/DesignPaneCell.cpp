/*
 * Draws a compared product as a tile with picture, title and size, and turns left-button gestures
 * on it into a tap signal or a text drag. The cell's width decides the type the size text is drawn
 * in, and that text's width decides where the remove button sits, so a resize or a new item places
 * the button again. Painting, the drawn-size getters and the button placement share one font
 * calculation and so agree. A press arms the cell; starting a drag or releasing the left button
 * disarms it, so one press gives a tap or a drag, not both.
 */
#include "buy/designs/DesignPaneCell.h"

#include "model/JsonFwd.h"
#include "platform/ShownText.h"
#include "ui/Button.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

constexpr int kPadding = 6;
constexpr int kPictureHeight = 118;
constexpr int kPictureInset = 5;
constexpr int kCaptionGap = 6;

QFont titleFont() { return ui::textFont(ui::TextStyle::Caption2); }
QFont sizeFont() { return ui::textFont(ui::TextStyle::Caption, QFont::Medium); }

/// `font`, made smaller in proportion where `text` would not fit `width` (down to 7): a narrow pane shows a
/// design's whole size rather than "22.1 × 2…". The application's fonts are sized in pixels, for which
/// pointSizeF() is -1, so the size is scaled in whichever unit the font was given.
QFont paneFittedFont(QFont font, const QString& text, qreal width) {
    constexpr qreal kLeast = 7.0;
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    // Empty text measures 0 and returns here, which also keeps the division below from dividing by
    // zero.
    if (needed <= width || needed <= 0) return font;
    const qreal scale = width / needed;
    // Rounded down, so that the scaled type does not come out wider than the room: 16 px text
    // needing 200 in a width of 150 gets 12 px. A width below zero gives a negative scale, which
    // the lower bound turns into 7.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(int(kLeast), int(std::floor(font.pixelSize() * scale))));
    else
        font.setPointSizeF(std::max(kLeast, font.pointSizeF() * scale));
    return font;
}

}  // namespace

DesignPaneCell::DesignPaneCell(ComparedProduct item, bool picked, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_picked(picked) {
    // A child of the cell, so Qt deletes it with the cell and its clicks don't arrive here as
    // taps. It gets its place from the first resize event.
    m_remove = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_remove->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_remove->setTint(ui::colors::secondaryLabel());
    m_remove->setToolTip(QStringLiteral("Remove this design"));
    connect(m_remove, &QAbstractButton::clicked, this, &DesignPaneCell::removeRequested);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

bool DesignPaneCell::shows(const ComparedProduct& item, bool picked) const {
    // The cache key compares pictures without reading pixels: copies sharing their data match, as
    // do two null images, while a picture drawn anew counts as different even if it looks the
    // same.
    return m_item.id == item.id && m_item.image.cacheKey() == item.image.cacheKey() && m_picked == picked &&
           m_item.sizeText == item.sizeText;
}

void DesignPaneCell::setItem(ComparedProduct item, bool picked) {
    m_item = std::move(item);
    m_picked = picked;
    // The button's place depends on the size text, so this must follow the assignment of m_item.
    placeRemoveButton();
    update();
}

QSize DesignPaneCell::sizeHint() const {
    // Measured with the unreduced size font, so the row's height stays the same when a narrow
    // width shrinks the type. The 1 is the gap paintEvent leaves between the two lines; change
    // both together.
    const int captions = QFontMetrics(titleFont()).height() + 1 + QFontMetrics(sizeFont()).height();
    return {180, 2 * kPadding + kPictureHeight + kCaptionGap + captions};
}

QString DesignPaneCell::dragText(const QUuid& id) { return QStringLiteral("design:") + json::uuidText(id); }

void DesignPaneCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor accent = ui::colors::accent();
    const qreal border = m_picked ? 2 : 1;
    // A pen is centred on its path, so half the border's width is taken off each side; otherwise
    // the widget's edge would clip the outer half.
    const QRectF tile = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    if (m_picked) {
        QPainterPath path;
        path.addRoundedRect(tile, 9, 9);
        painter.fillPath(path, ui::colors::withOpacity(accent, 0.14));
    }
    painter.setPen(QPen(m_picked ? accent : ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.18), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(tile, 9, 9);

    const QRectF inner = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRectF pictureBox(inner.left(), inner.top(), inner.width(), kPictureHeight);
    QPainterPath well;
    well.addRoundedRect(pictureBox, 8, 8);
    painter.fillPath(well, ui::colors::quaternaryLabel());
    if (!m_item.image.isNull()) {
        const QRectF area = pictureBox.adjusted(kPictureInset, kPictureInset, -kPictureInset, -kPictureInset);
        QSizeF fitted = m_item.image.deviceIndependentSize();
        // Small pictures are enlarged too. In a cell 180 wide the area is 158 by 108, so a 300 by
        // 200 picture is drawn about 158 by 105 and centred.
        fitted.scale(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(area.center());
        painter.drawImage(target, m_item.image);
    }

    qreal y = pictureBox.bottom() + kCaptionGap;
    const QFontMetrics titleMetrics(titleFont());
    painter.setFont(titleFont());
    painter.setPen(ui::colors::secondaryLabel());
    const QRectF titleBox(inner.left(), y, inner.width(), titleMetrics.height());
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     platform::elidedText(titleMetrics, m_item.title, Qt::ElideRight, int(inner.width())));
    y += titleMetrics.height() + 1;
    const QFont size = drawnSizeFont();
    const QFontMetrics sizeMetrics(size);
    painter.setFont(size);
    painter.setPen(m_picked ? accent : ui::colors::label());
    painter.drawText(QRectF(inner.left(), y, inner.width(), sizeMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                     platform::elidedText(sizeMetrics, m_item.sizeText, Qt::ElideRight, width() - 2 * kPadding));
}

QString DesignPaneCell::drawnSizeText() const {
    // Uses the same font, width and elision as paintEvent; a change to one needs the other.
    return platform::elidedText(QFontMetrics(drawnSizeFont()), m_item.sizeText, Qt::ElideRight, width() - 2 * kPadding);
}

QFont DesignPaneCell::drawnSizeFont() const {
    return paneFittedFont(sizeFont(), m_item.sizeText, width() - 2 * kPadding);
}

void DesignPaneCell::resizeEvent(QResizeEvent*) { placeRemoveButton(); }

void DesignPaneCell::placeRemoveButton() {
    const QSize hint = m_remove->sizeHint();
    // Beside the centred size while the cell leaves it room there, else on the picture's top corner: it never
    // covers the size in a narrow pane.
    const int sizeWidth = QFontMetrics(drawnSizeFont()).horizontalAdvance(m_item.sizeText);
    // Centred text leaves half the spare width on each side, and the button needs its own width
    // plus the margin of 7 there. With a button 20 wide in a cell of 180, a size 100 wide leaves
    // 80, at least 54, so it goes beside; one 130 wide leaves 50, so it goes to the top.
    const bool beside = width() - sizeWidth >= 2 * (7 + hint.width());
    m_remove->setGeometry(width() - 7 - hint.width(), beside ? height() - 7 - hint.height() : 7, hint.width(),
                          hint.height());
}

void DesignPaneCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressAt = event->position().toPoint();
}

void DesignPaneCell::mouseMoveEvent(QMouseEvent* event) {
    // Small movements stay a click: with a start distance of 10, a move of 6 and 3 does nothing,
    // one of 6 and 4 starts the drag.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs its own event loop until the drop: no later move or
    // release may count as part of this press.
    m_pressed = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(dragText(m_item.id));
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    if (!m_item.image.isNull())
        drag->setPixmap(QPixmap::fromImage(m_item.image.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    drag->exec(Qt::CopyAction);
}

void DesignPaneCell::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go of another button leaves the left press armed.
    if (!m_pressed || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // Releasing outside the cell cancels the click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT tapped(event->modifiers() | QGuiApplication::queryKeyboardModifiers());
}

}  // namespace corvane::buy
