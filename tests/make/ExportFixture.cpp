#include "ExportFixture.h"

#include "MovieProbe.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QImage>

namespace corvane::test {

void ExportFixture::SetUp() {
    IsolatedTest::SetUp();
    m_temporary = root() + "/tmp";
    m_outputs = root() + "/out";
    QDir().mkpath(m_temporary);
    QDir().mkpath(m_outputs);
}

ImageItem ExportFixture::solidPhoto(const QString& name, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ImageItem item;
    item.filename = name;
    item.originalPath = root() + "/photos/" + name;
    QDir().mkpath(root() + "/photos");
    EXPECT_TRUE(image.save(item.originalPath, "JPEG", 95));
    return item;
}

void ExportFixture::song(const QString& name, double hertz, double seconds) {
    writeFile(platform::DataFolders::musicFolder() + "/" + name, sineWav(hertz, seconds));
}

make::ExportRequest ExportFixture::plainShow(const QString& output) {
    make::ExportRequest request;
    request.photos = {solidPhoto("red.jpg", {1920, 1080}, QColor(220, 30, 30)),
                      solidPhoto("blue.jpg", {1080, 1920}, QColor(30, 30, 220))};
    request.settings.dissolveDuration = 1;
    request.settings.slideDuration = 1;
    request.settings.endFadeDuration = 1;
    request.settings.musicTracks.clear();
    request.settings.musicPath.reset();
    request.settings.welcomeMusicPath.reset();
    request.outputPath = output;
    return request;
}

make::ExportEnvironment ExportFixture::environment() const {
    make::ExportEnvironment environment;
    environment.temporaryFolder = m_temporary;
    return environment;
}

QStringList ExportFixture::leftovers(const QStringList& keep) const {
    const auto filter = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
    QStringList found = QDir(m_temporary).entryList(filter);
    for (const QString& name : QDir(m_outputs).entryList(filter))
        if (!keep.contains(name)) found << name;
    return found;
}

}  // namespace corvane::test
