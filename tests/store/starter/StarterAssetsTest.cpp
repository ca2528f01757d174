// The starter content built into the program: every asset a first run seeds is a resource, decodes as
// what the name it is stored under promises, has the shape its use needs, and stays small.
#include "platform/AudioDuration.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace corvane::test {
namespace {

QByteArray starterAsset(const char* name) {
    QFile file(QStringLiteral(":/starter/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qint64 kMaxBytes = 300 * 1024;

struct PictureCase {
    const char* asset;
    const char* format;  ///< as QImageReader names it; must match the stored file's extension
    bool swatch;         ///< a moulding strip rather than a room photograph
};

// Swatches are stored as ".jpg", rooms as ".png".
const PictureCase kPictures[] = {
    {"StarterFrame01BrushedBlack", "jpeg", true},
    {"StarterFrame02BrushedBrown", "jpeg", true},
    {"StarterFrame03BrushedOak", "jpeg", true},
    {"StarterFrame04LimedWhite", "jpeg", true},
    {"StarterFrame05WhiteWood", "jpeg", true},
    {"StarterFrame19BlackOrnateScoop", "jpeg", true},
    {"StarterFrame35WhiteOrnateScoop", "jpeg", true},
    {"StarterFrame13BlackWoodSquare", "jpeg", true},
    {"StarterRoomLivingTraditional", "png", false},
    {"StarterRoomLivingModern", "png", false},
    {"StarterRoomBedroom", "png", false},
    {"StarterRoomNursery", "png", false},
    {"StarterRoomKitchen", "png", false},
    {"StarterRoomStairs", "png", false},
};

TEST(StarterAssetsTest, everyPictureDecodesInTheFormatOfItsStoredName) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.asset);
        QByteArray bytes = starterAsset(c.asset);
        ASSERT_FALSE(bytes.isEmpty()) << "no resource :/starter/" << c.asset;
        EXPECT_LE(bytes.size(), kMaxBytes);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        if (c.swatch) {
            // A length of moulding: the long side runs along it and is tiled, the short side spans its face.
            EXPECT_GE(image.width(), 4 * image.height());
            EXPECT_GE(image.height(), 80);
        } else {
            // A landscape room photograph large enough for a customer screen.
            EXPECT_GE(image.width(), 1200);
            EXPECT_GT(image.width(), image.height());
        }
    }
}

class StarterSongsTest : public IsolatedTest {};

TEST_F(StarterSongsTest, songsAreMp3OfTheirIntendedLength) {
    struct Case {
        const char* asset;
        double minSeconds, maxSeconds;
        qint64 maxBytes;
    };
    // The show's song lasts about three minutes, a first viewing timed to it; the intro only a few seconds.
    const Case cases[] = {{"StarterMusicSnapshotInTime", 170, 200, 1200 * 1024},
                          {"StarterIntroMusic", 5, 12, kMaxBytes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        const QByteArray bytes = starterAsset(c.asset);
        ASSERT_GE(bytes.size(), 4) << "no resource :/starter/" << c.asset;
        EXPECT_LE(bytes.size(), c.maxBytes);
        // An ID3 tag, or straight away an MPEG audio frame (eleven set sync bits).
        const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
        EXPECT_TRUE(bytes.startsWith("ID3") || (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0));
        // The store reads a song's length from its file when it seeds the track list.
        const QString path = root() + QLatin1Char('/') + QLatin1String(c.asset) + QStringLiteral(".mp3");
        writeFile(path, bytes);
        const double seconds = platform::audioDuration(path);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
}

}  // namespace
}  // namespace corvane::test
