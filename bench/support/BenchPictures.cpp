/*
 * Paints the benchmark pictures with QPainter from fixed formulas, so equal arguments give equal
 * pixels, and fills a numbered set of files by calling a draw callback only where a file is
 * absent.
 */
#include "BenchPictures.h"

#include "BenchPhotos.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

namespace corvane::bench {

QImage sceneryPhoto(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, width, height);
    // Seed 10 gives red 240 here and green 100 below; seed 11 would ask for red 260, past QColor's
    // limit of 255.
    sky.setColorAt(0, QColor(40 + seed * 20, 90, 170));
    sky.setColorAt(1, QColor(230, 200 - seed * 10, 150));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 60, 40));
    p.drawEllipse(QPointF(width * 0.3, height * 0.3), height * 0.15, height * 0.15);
    return image;
}

QImage mouldingSwatch() {
    QImage image(400, 100, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient across(0, 0, 0, 100);
    across.setColorAt(0, QColor(226, 190, 120));
    across.setColorAt(1, QColor(60, 35, 15));
    p.fillRect(image.rect(), across);
    return image;
}

QStringList cachedPictures(const QString& name, const QString& suffix, int count,
                           const std::function<QImage(int)>& draw, int quality) {
    const QString folder = cacheFolder(name);
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + u'/' + name + QStringLiteral("-%1.").arg(i, 5, 10, QLatin1Char('0')) + suffix;
        paths.append(path);
        // Only the name is checked: after a change to the drawing or quality, old files stay until
        // deleted. The null format lets Qt choose by suffix.
        if (!QFile::exists(path)) draw(i).save(path, nullptr, quality);
    }
    return paths;
}

}  // namespace corvane::bench
