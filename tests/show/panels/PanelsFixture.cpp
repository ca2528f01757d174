/*
 * Builds a fresh store for each test on top of StoreTest and gives it up in the reverse order. The
 * photo and song helpers change it through its own library and catalogue, so a panel already
 * following the store reacts to them. songFile leaves the store alone and only writes a file.
 */
#include "PanelsFixture.h"

#include <QDir>

namespace corvane::test {

void PanelsTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeStore();
}

void PanelsTest::TearDown() {
    // The store goes first, while what StoreTest set up for it is still there.
    store.reset();
    StoreTest::TearDown();
}

void PanelsTest::usePhotos(int count) {
    std::vector<ImageItem> photos;
    for (int i = 0; i < count; ++i) {
        ImageItem photo;
        // Pads the number to four digits: 7 gives IMG_0007.jpg.
        photo.filename = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        photos.push_back(photo);
    }
    store->photoLibrary().setItems(std::move(photos));
}

void PanelsTest::useSongs(std::initializer_list<std::pair<const char*, double>> songs) {
    store->catalogue().editSettings([&](AppSettings& s) {
        s.musicTracks.clear();
        for (const auto& [name, seconds] : songs) {
            MusicTrack song;
            song.filename = QString::fromUtf8(name);
            song.duration = seconds;
            s.musicTracks.push_back(song);
        }
    });
}

QString PanelsTest::songFile(const QString& name) {
    const QString path = root() + QStringLiteral("/chosen/") + name;
    writeFile(path, QByteArray("not really audio"));
    return path;
}

}  // namespace corvane::test
