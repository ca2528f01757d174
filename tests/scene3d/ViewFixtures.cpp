#include "ViewFixtures.h"

#include "RenderFixtures.h"
#include "render/CroppedImage.h"
#include "render/FlatProduct.h"
#include "render/FramedAssembly.h"
#include "render/FramedUnit.h"
#include "render/display/scene3d/PassthroughSCNView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::test {
namespace {

QImage picture(QSizeF size, const std::function<void(QPainter&, const QRectF&)>& paint) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(), size));
    return image;
}

/// A unit's face: the photo filling it, as a loose print is drawn.
QImage faceOf(const QImage& photo, QSizeF inches, double pointsPerInch) {
    FlatProduct face{inches.width(), inches.height(), photo, Placement{}, pointsPerInch};
    return picture(face.size(), [&](QPainter& p, const QRectF& r) { paintFlatProduct(p, r, face, RenderContext{}); });
}

}  // namespace

std::unique_ptr<QWidget> showInWindow(QWidget* content, QPoint position) {
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->setFixedSize(viewSize);
    window->move(position);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) ADD_FAILURE() << "window not exposed";
    return window;
}

QImage renderOf(display::PassthroughSCNView& view) {
    return view.grabFramebuffer().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

Frame3DDesign framedPrintDesign() {
    // A 16 × 20 portrait photo in a 2-inch cream mount, framed in a 1.25-inch moulding.
    FramedDesign framed;
    framed.aspect = FrameAspect::portrait45;
    framed.imageInches = 20;
    framed.mountInches = 2;
    FramedAssembly sheet{framed, std::nullopt, portraitPhoto(600), QImage(), creamMount(), 1};
    sheet.pointsPerInch = FramedAssembly::photoSheetPointsPerInch(framed);
    const QImage drawn =
        picture(sheet.size(), [&](QPainter& p, const QRectF& r) { paintFramedAssembly(p, r, sheet, RenderContext{}); });
    Frame3DDesign d;
    d.mode = Frame3DMode::framed;
    d.contentKey = QStringLiteral("framed print");
    d.innerWInches = 20;
    d.innerHInches = 24;
    d.frameWidthInches = 1.25;
    d.frameDepthInches = 1.5;
    d.frameSwatch = mouldingSwatch(240, 48);
    d.panelDepthInches = 0.8;
    d.sheet = [drawn] { return drawn; };
    return d;
}

Frame3DDesign wallArtPanelDesign() {
    Frame3DDesign d;
    d.mode = Frame3DMode::panel;
    d.contentKey = QStringLiteral("panel");
    d.innerWInches = 30;
    d.innerHInches = 20;
    d.frameWidthInches = 1.5;
    d.frameDepthInches = 1.5;
    d.panelDepthInches = 0.8;
    const QImage face = faceOf(landscapePhoto(900), {30, 20}, 40);
    d.sheet = [face] { return face; };
    return d;
}

Frame3DDesign wallArtPanelsDesign() {
    Frame3DDesign d = wallArtPanelDesign();
    d.mode = Frame3DMode::panels;
    d.contentKey = QStringLiteral("panels");
    d.innerWInches = 48;
    d.innerHInches = 24;
    d.sheet = {};
    const QImage photo = landscapePhoto(900);
    d.clusterUnits = [photo] {
        return std::vector<Frame3DUnit>{
            {QRectF(0, 0.1, 0.3, 0.8), faceOf(photo, {14.4, 19.2}, 30), CellShape::rectangle},
            {QRectF(0.35, 0, 0.3, 1), faceOf(photo, {14.4, 24}, 30), CellShape::oval},
            {QRectF(0.7, 0.1, 0.3, 0.8), faceOf(photo, {14.4, 19.2}, 30), CellShape::rectangle}};
    };
    return d;
}

Frame3DDesign clusterDesign() {
    Frame3DDesign d = framedPrintDesign();
    d.mode = Frame3DMode::cluster;
    d.contentKey = QStringLiteral("cluster");
    d.innerWInches = 60;
    d.innerHInches = 30;
    d.sheet = {};
    const QImage photo = landscapePhoto(600);
    d.clusterUnits = [photo] {
        std::vector<Frame3DUnit> units;
        const QRectF rects[] = {QRectF(0, 0, 0.3, 0.55), QRectF(0, 0.6, 0.3, 0.4), QRectF(0.34, 0, 0.32, 1),
                                QRectF(0.7, 0, 0.3, 0.4), QRectF(0.7, 0.45, 0.3, 0.55)};
        for (const QRectF& r : rects) {
            const QSizeF inches(60 * r.width(), 30 * r.height());
            FramedUnit unit{inches * 20, 0, 2 * 20, QImage(), photo, Placement{}, creamMount(), 20};
            units.push_back(
                {r,
                 picture(unit.outer,
                         [&](QPainter& p, const QRectF& target) { paintFramedUnit(p, target, unit, RenderContext{}); }),
                 CellShape::rectangle});
        }
        return units;
    };
    return d;
}

Album3DDesign albumDesign(AlbumBoxMode box) {
    Album3DDesign d;
    d.coverPhoto = landscapePhoto(900);
    d.usePhotoCover = true;
    d.coverColour = QColor(0x5A, 0x2A, 0x2E);
    d.showSpine = true;
    d.spineColour = QColor(0x2B, 0x2B, 0x2B);
    d.spineTexture = materialTexture(QColor(0x40, 0x40, 0x44));
    d.ribbonColour = QColor(0xB8, 0x93, 0x3A);
    d.showRibbon = true;
    d.boxMode = box;
    d.boxColour = QColor(0xD8, 0xD2, 0xC8);
    d.boxTexture = materialTexture(QColor(0xC8, 0xC0, 0xB4));
    d.aspect = 1.5;
    return d;
}

Coverage coverage(const QImage& image) {
    Coverage c;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a >= 128) ++c.solid;
            // Black of at most the shadow's opacity (premultiplied, so colour stays near 0).
            else if (a >= 6 && a <= 70 && std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) <= 6)
                ++c.shadow;
        }
    }
    const int w = argb.width() - 1, h = argb.height() - 1;
    c.clearCorners = qAlpha(argb.pixel(0, 0)) == 0 && qAlpha(argb.pixel(w, 0)) == 0 && qAlpha(argb.pixel(0, h)) == 0 &&
                     qAlpha(argb.pixel(w, h)) == 0;
    return c;
}

Spot spotOf(const QImage& image, const std::function<bool(const QColor&)>& matches) {
    Spot s;
    double x = 0, y = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int py = 0; py < argb.height(); ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(py));
        for (int px = 0; px < argb.width(); ++px) {
            if (qAlpha(line[px]) < 250 || !matches(QColor::fromRgb(line[px]))) continue;
            x += px, y += py, ++s.count;
        }
    }
    if (s.count) s.centre = QPointF(x / double(s.count), y / double(s.count));
    return s;
}

bool reddish(const QColor& c) { return c.red() > 60 && c.red() > 2 * c.green() && c.red() > 2 * c.blue(); }
bool greenish(const QColor& c) { return c.green() > 60 && c.green() > 1.6 * c.red() && c.green() > 1.6 * c.blue(); }
bool bluish(const QColor& c) { return c.blue() > 60 && c.blue() > 1.6 * c.red() && c.blue() > 1.6 * c.green(); }
bool yellowish(const QColor& c) {
    return c.red() > 80 && c.green() > 80 && c.red() > 2 * c.blue() && c.green() > 2 * c.blue();
}

double differingShare(const QImage& a, const QImage& b, int channel) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size() || x.isNull()) return 1;
    qint64 differing = 0;
    for (int py = 0; py < x.height(); ++py) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(py));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(py));
        for (int px = 0; px < x.width(); ++px) {
            const int d = std::max({std::abs(qRed(p[px]) - qRed(q[px])), std::abs(qGreen(p[px]) - qGreen(q[px])),
                                    std::abs(qBlue(p[px]) - qBlue(q[px])), std::abs(qAlpha(p[px]) - qAlpha(q[px]))});
            differing += d > channel;
        }
    }
    return double(differing) / double(qint64(x.width()) * x.height());
}

}  // namespace corvane::test
