/*
 * Draws a product and a calibration bar at sizes found by multiplying inches by the caller's
 * points per inch. Both views pass that value through one check, so an unusable one shrinks the
 * drawing to its minimum instead of spoiling the geometry. Static helpers compute the boxes and
 * the caption, and paint draws from them. The bar and its two text lines are centred as one
 * column, so the bar's position depends on the heights of the texts.
 */
#include "render/display/RealSizeViews.h"

#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/display/DisplayPaint.h"

#include <QPainter>

#include <cmath>

namespace corvane::display {
namespace {

/// A scale that is not a finite positive number draws as 0: everything shrinks to its 1-point minimum.
double usableScale(double pointsPerInch) {
    return std::isfinite(pointsPerInch) && pointsPerInch > 0 ? pointsPerInch : 0;
}

QFont standardFont(double size, QFont::Weight weight = QFont::Normal) {
    return productFonts::systemFont(SystemFontDesign::standard, size, weight);
}

constexpr double kBarHeight = 44;
constexpr double kColumnSpacing = 30;

}  // namespace

PresentationActualSizeView::PresentationActualSizeView(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {}

namespace {
QSizeF realSize(const PresentationActualSizeView::Content& content) {
    const double p = usableScale(content.pointsPerInch);
    return {content.productInches.width() * p, content.productInches.height() * p};
}
}  // namespace

QRectF PresentationActualSizeView::productRect(const QRectF& area, const Content& content) {
    const QSizeF size = realSize(content);
    // The box is not limited to the area, since that would falsify the size: 40 × 30 inches at 50
    // points per inch is 2000 × 1500 even on a 1920 × 1080 screen. paint clips what sticks out.
    return centredIn(area, QSizeF(std::max(size.width(), 1.0), std::max(size.height(), 1.0)));
}

QString PresentationActualSizeView::caption(QSizeF area, const Content& content) {
    const QSizeF size = realSize(content);
    QString text = QStringLiteral("Actual size \u00B7 ") + content.sizeText;
    // One point of excess is tolerated: on an area 1920 wide, a product 1920.5 wide is not called
    // cropped.
    if (size.width() > area.width() + 1 || size.height() > area.height() + 1)
        text += QStringLiteral(" \u2014 larger than this screen, edges cropped");
    return text;
}

void PresentationActualSizeView::paint(QPainter& painter, const QRectF& area, const Content& content) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::black);
    // The image is stretched to the box, not fitted into it, so both sides measure true even if
    // its pixels differ a little in aspect.
    paintPicture(painter, content.image, productRect(area, content), Shadow{blackAt(0.5), 30, QPointF(0, 12)});

    // The width left for the text is the area less the capsule's 14-point padding on either side,
    // kept at 1 or more on a tiny area.
    const auto line = displayLine(caption(area.size(), content), standardFont(calloutTextSize, QFont::Medium),
                                  std::max(area.width() - 28, 1.0));
    // 28 and 12 are twice the 14 and 6 the text is moved in by below; change them together or the
    // text is no longer centred in the capsule.
    const QSizeF capsuleSize = line.rect.size() + QSizeF(28, 12);
    const QRectF capsule(area.center().x() - capsuleSize.width() / 2, area.bottom() - 18 - capsuleSize.height(),
                         capsuleSize.width(), capsuleSize.height());
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, capsule, blackAt(0.45));
    paintLine(painter, line, capsule.topLeft() + QPointF(14, 6), whiteAt(0.65));
    painter.restore();
}

void PresentationActualSizeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_content);
}

CalibrationBarView::CalibrationBarView(double pointsPerInch, QWidget* parent)
    : QWidget(parent), m_pointsPerInch(pointsPerInch) {}

// At 80 points per inch the bar is 960 points long. It is not shortened to fit the area, as it
// would then no longer measure 12 inches.
double CalibrationBarView::barLength(double pointsPerInch) { return std::max(12 * usableScale(pointsPerInch), 1.0); }

namespace {
TextBlock::Line headline() {
    return displayLine(QStringLiteral("This bar should measure exactly 12 inches (30.5 cm) across"),
                       standardFont(title3TextSize, QFont::Medium));
}
TextBlock::Line instruction() {
    return displayLine(QStringLiteral("Measure it with a tape and type the result in Settings on the main screen"),
                       standardFont(calloutTextSize));
}
// Must add up the same parts that paint stacks: bar, gap, first line, gap, second line. If they
// differ, the column is no longer centred.
double columnHeight(const TextBlock::Line& first, const TextBlock::Line& second) {
    return kBarHeight + kColumnSpacing + first.rect.height() + kColumnSpacing + second.rect.height();
}
}  // namespace

QRectF CalibrationBarView::barRect(const QRectF& area, double pointsPerInch) {
    // With text heights of 18 and 14 the column is 44 + 30 + 18 + 30 + 14 = 136 points, so the bar
    // starts 68 above the centre.
    const double top = area.center().y() - columnHeight(headline(), instruction()) / 2;
    const double length = barLength(pointsPerInch);
    return {area.center().x() - length / 2, top, length, kBarHeight};
}

void CalibrationBarView::paint(QPainter& painter, const QRectF& area, double pointsPerInch) {
    painter.fillRect(area, Qt::black);
    const auto first = headline();
    const auto second = instruction();
    const QRectF bar = barRect(area, pointsPerInch);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(bar, 3), Qt::white);
    const double p = usableScale(pointsPerInch);
    // Marks at inches 1 to 11 divide the bar into twelve parts; at 80 points per inch the third
    // starts 240 points from the left end.
    for (int i = 1; i <= 11; ++i) painter.fillRect(QRectF(bar.left() + i * p, bar.top(), 2, 16), blackAt(0.65));
    painter.restore();

    double y = bar.bottom() + kColumnSpacing;
    paintLine(painter, first, QPointF(area.center().x() - first.rect.width() / 2, y), whiteAt(0.8));
    y += first.rect.height() + kColumnSpacing;
    paintLine(painter, second, QPointF(area.center().x() - second.rect.width() / 2, y), whiteAt(0.5));
}

void CalibrationBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_pointsPerInch);
}

}  // namespace corvane::display
