#include "GoldenImage.h"

#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace corvane::test {
namespace {

QString goldenFolder() { return sourceDir() + QStringLiteral("/render/golden"); }

QString failureFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/golden-failures");
    QDir().mkpath(folder);
    return folder;
}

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
    const QString file = failureFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    sheet.save(file);
    return file;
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
    const QString file = goldenFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    actual.setDevicePixelRatio(1);
    if (regenerating()) {
        QDir().mkpath(goldenFolder());
        if (!actual.save(file)) return ::testing::AssertionFailure() << "cannot write " << file.toStdString();
        std::cout << "[ golden   ] wrote " << file.toStdString() << " — look at it before committing\n";
        return ::testing::AssertionSuccess();
    }
    QImage expected(file);
    if (expected.isNull())
        return ::testing::AssertionFailure()
               << "no reference " << file.toStdString() << " (run with CORVANE_UPDATE_GOLDENS=1 to make it)";
    expected = expected.convertToFormat(QImage::Format_ARGB32);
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
