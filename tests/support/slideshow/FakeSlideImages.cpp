/*
 * Records the path of a load, then hands over its picture directly or through the manual clock.
 */
#include "FakeSlideImages.h"

namespace corvane::test {

QImage FakeSlideImages::imageFor(const QString& path) const {
    if (unreadable.contains(path)) return {};
    if (pictures.contains(path)) return pictures.value(path);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(qHash(path) % 360), 200, 220));
    return image;
}

void FakeSlideImages::load(const QString& path, QObject* context, std::function<void(const QImage&)> done) {
    loads << path;
    const QImage image = imageFor(path);
    const double wait = loadTime.value(path, 0);
    if (wait <= 0) return done(image);
    // The context may be destroyed during the wait; the QPointer is null by then and done is not
    // called.
    m_clock.at(m_clock.now() + wait, [guard = QPointer<QObject>(context), image, done = std::move(done)] {
        if (guard) done(image);
    });
}

}  // namespace corvane::test
