#include "GoldenImage.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace corvane::test {
namespace {

QString goldenFolder() { return sourceDir() + QStringLiteral("/render/golden"); }

bool regenerating() { return qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDENS") == 1; }

struct Difference {
    int worst = 0;
    qint64 differing = 0;
    QImage picture;  // black where equal, the amplified difference elsewhere, red where over the tolerance
};

Difference compare(const QImage& actual, const QImage& expected, int channelTolerance) {
    Difference d;
    d.picture = QImage(actual.size(), QImage::Format_ARGB32);
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(d.picture.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int diff = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                       std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            d.worst = std::max(d.worst, diff);
            if (diff > channelTolerance) {
                ++d.differing;
                out[x] = qRgb(255, 0, 0);
            } else {
                const int shade = std::min(255, diff * 16);
                out[x] = qRgb(shade, shade, shade);
            }
        }
    }
    return d;
}

QString writeSideBySide(const QString& name, const QImage& actual, const QImage& expected, const QImage& difference) {
    const int gap = 8;
    QImage sheet(actual.width() * 3 + gap * 2, std::max(actual.height(), expected.height()), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, actual);
    painter.drawImage(actual.width() + gap, 0, expected);
    painter.drawImage(2 * (actual.width() + gap), 0, difference);
    painter.end();
    const QString file = failurePath(name + QStringLiteral(".png"));
    sheet.save(file);
    return file;
}

QImage comparable(const QImage& image) {
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    converted.setDevicePixelRatio(1);
    return converted;
}

/// Loads the reference of `name` into `expected`; returns the result to give at once instead: the reference
/// written when regenerating, or missing.
std::optional<::testing::AssertionResult> reference(const QString& name, const QImage& actual, QImage& expected) {
    const QString file = goldenFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (regenerating()) {
        QDir().mkpath(goldenFolder());
        if (!actual.save(file)) return ::testing::AssertionFailure() << "cannot write " << file.toStdString();
        std::cout << "[ golden   ] wrote " << file.toStdString() << " — look at it before committing\n";
        return ::testing::AssertionSuccess();
    }
    expected = QImage(file);
    if (expected.isNull())
        return ::testing::AssertionFailure()
               << "no reference " << file.toStdString() << " (run with CORVANE_UPDATE_GOLDENS=1 to make it)";
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    return std::nullopt;
}

}  // namespace

QImage renderPicture(QSize logicalSize, qreal dpr, const std::function<void(QPainter&)>& paint,
                     const QColor& background) {
    QImage image(logicalSize * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

::testing::AssertionResult matchesGoldenImage(const QString& name, const QImage& image, GoldenTolerance tolerance) {
    const QImage actual = comparable(image);
    QImage expected;
    if (auto early = reference(name, actual, expected)) return *early;
    if (expected.size() != actual.size()) {
        const QString sheet = writeSideBySide(name, actual, expected, QImage(actual.size(), QImage::Format_ARGB32));
        return ::testing::AssertionFailure()
               << name.toStdString() << ": size " << actual.width() << "x" << actual.height() << ", reference "
               << expected.width() << "x" << expected.height() << "; pictures in " << sheet.toStdString();
    }
    const Difference d = compare(actual, expected, tolerance.channel);
    const double share = actual.isNull() ? 0 : double(d.differing) / (qint64(actual.width()) * actual.height());
    if (share <= tolerance.share) return ::testing::AssertionSuccess();
    const QString sheet = writeSideBySide(name, actual, expected, d.picture);
    return ::testing::AssertionFailure() << name.toStdString() << ": " << d.differing << " pixels (" << share * 100
                                         << " %) differ by more than " << tolerance.channel << " (worst " << d.worst
                                         << "); actual | reference | difference in " << sheet.toStdString();
}

::testing::AssertionResult matchesGoldenSilhouette(const QString& name, const QImage& image, double minOverlap) {
    const QImage actual = comparable(image);
    QImage expected;
    if (auto early = reference(name, actual, expected)) return *early;
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << name.toStdString() << ": size " << actual.width() << "x" << actual.height() << ", reference "
               << expected.width() << "x" << expected.height();
    // White where both cover, red where only the rendering does, blue where only the reference does.
    QImage picture(actual.size(), QImage::Format_ARGB32);
    qint64 both = 0, either = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const bool inActual = qAlpha(a[x]) >= 128, inExpected = qAlpha(e[x]) >= 128;
            both += inActual && inExpected;
            either += inActual || inExpected;
            out[x] = inActual && inExpected ? qRgb(255, 255, 255)
                     : inActual             ? qRgb(255, 0, 0)
                     : inExpected           ? qRgb(0, 0, 255)
                                            : qRgb(0, 0, 0);
        }
    }
    const double overlap = either ? double(both) / double(either) : 1;
    if (overlap >= minOverlap) return ::testing::AssertionSuccess();
    const QString sheet = writeSideBySide(name, actual, expected, picture);
    return ::testing::AssertionFailure() << name.toStdString() << ": silhouettes overlap " << overlap * 100
                                         << " % (at least " << minOverlap * 100
                                         << " % wanted); actual | reference | overlap in " << sheet.toStdString();
}

::testing::AssertionResult matchesGolden(const QString& name, QSize logicalSize,
                                         const std::function<void(QPainter&)>& paint, GoldenTolerance tolerance,
                                         const QColor& background) {
    for (const int dpr : {1, 2}) {
        const QImage picture = renderPicture(logicalSize, dpr, paint, background);
        const auto result = matchesGoldenImage(name + QStringLiteral("@%1x").arg(dpr), picture, tolerance);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace corvane::test
