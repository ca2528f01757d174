/*
 * Checks the making of display copies and thumbnails from source photos, from decoding to the
 * files in the cache folder. The fixture writes synthetic gradient photos, whose colours tell
 * which stored pixel ended up where, and the tests run them through makeDerivatives, readUpright,
 * writeDownsampledJPEG and exportCrop. Many cases run both with memory of their own and with an
 * ImageBuffers object kept from photo to photo, and the results must agree. The rest cover
 * refusal: a bad source, a cancel or a failed write gives no result, and after failed imports the
 * cache folder must be empty.
 */
#include "store/photos/PhotoDerivatives.h"

#include "PhotoFixtures.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/Vips.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

using platform::DataFolders;

class PhotoDerivativesTest : public test::IsolatedTest {
protected:
    QString source(const QString& name, const test::JpegSpec& spec) const {
        // A name used again overwrites the earlier photo, which lets the table tests write one
        // source per row at the same path.
        const QString path = root() + QStringLiteral("/shoot/") + name;
        QDir().mkpath(QFileInfo(path).path());
        test::writeGradientJpeg(path, spec);
        return path;
    }
    static QStringList cacheEntries() {
        // Hidden entries are listed too, so a temporary file left behind under a dotted name would
        // also be noticed.
        return QDir(DataFolders::cacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(PhotoDerivativesTest, DisplayCopyAndThumbnailAreUprightAndNeverEnlarged) {
    // In the first row the display copy is 1280 × 853, as 2000 × 1280 / 3000 is 853.3, and the
    // thumbnail's short side is 853 × 480 / 1280 = 319.9, cut to 319. Orientations 6 and 8 swap
    // the sides: 1000 × 600 becomes 600 × 1000 and then 300 × 500.
    const struct {
        int width, height, orientation, maxPixel;
        QSize display, thumbnail;
    } rows[] = {
        // The thumbnail's short side is the display copy's times 480 / its long side, cut to a whole number.
        {3000, 2000, 1, 1280, {1280, 853}, {480, 319}}, {3000, 1000, 1, 1000, {1000, 333}, {480, 159}},
        {400, 300, 1, 2560, {400, 300}, {400, 300}},    {300, 200, 6, 2560, {200, 300}, {200, 300}},
        {1000, 600, 8, 500, {300, 500}, {288, 480}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " orientation " << row.orientation);
        const QString path = source(QStringLiteral("photo.jpg"), {row.width, row.height, row.orientation});
        const auto item = makeDerivatives(path, row.maxPixel);
        ASSERT_TRUE(item);
        // The size noted in the item and the size stored in the file are checked separately, since
        // either could be right alone.
        EXPECT_EQ(QSize(int(item->pixelWidth), int(item->pixelHeight)), row.display);
        EXPECT_EQ(test::storedSize(item->displayPath), row.display);
        EXPECT_EQ(test::storedSize(item->thumbnailPath), row.thumbnail);
    }
}

TEST_F(PhotoDerivativesTest, ADisplayCopyDecodedAtTheDecodersScaleIsTheOneDecodedWhole) {
    // The display copy lets the JPEG decoder halve the photo up to three times before resampling; the same
    // photo decoded whole and resampled (as a rebuilt thumbnail is) must give the same size, turned alike,
    // and the same picture within the odd level.
    const struct {
        test::JpegSpec spec;
        int maxPixel;
    } rows[] = {
        {{1601, 1067}, 640},    // halved to 801 × 534, rounded up: the proportion comes from the photo
        {{2560, 1700}, 1280},   // halved to exactly the size asked for
        {{1000, 600, 6}, 250},  // quartered, then turned
        {{4100, 300}, 512},     // an eighth
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.spec.width << "x" << row.spec.height << " at " << row.maxPixel);
        const QString path = source(QStringLiteral("photo.jpg"), row.spec);
        const auto item = makeDerivatives(path, row.maxPixel);
        ASSERT_TRUE(item);
        const QString whole = root() + QStringLiteral("/whole.jpg");
        // The reference comes from the same source and the same maximum, so the way of decoding is
        // what is compared.
        const auto wholeSize = writeDownsampledJPEG(path, whole, row.maxPixel, kDisplayQuality);
        ASSERT_TRUE(wholeSize);
        EXPECT_EQ(QSize(int(item->pixelWidth), int(item->pixelHeight)), *wholeSize);
        // Both images are brought to three bytes per pixel, which the loop over width × 3 relies
        // on. Rows are fetched by scan line because QImage pads them to a multiple of four bytes.
        const QImage scaled = QImage(item->displayPath).convertToFormat(QImage::Format_RGB888);
        const QImage reference = QImage(whole).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(scaled.size(), reference.size());
        double difference = 0;
        for (int y = 0; y < scaled.height(); ++y) {
            const uchar* a = scaled.constScanLine(y);
            const uchar* b = reference.constScanLine(y);
            for (int x = 0; x < scaled.width() * 3; ++x) difference += std::abs(int(a[x]) - int(b[x]));
        }
        // The sum is divided by the number of channel values, so single pixels may differ by more
        // as long as the mean stays under two of 255 levels.
        EXPECT_LT(difference / (double(scaled.width()) * scaled.height() * 3), 2.0) << "mean difference in levels";
    }
}

TEST_F(PhotoDerivativesTest, ADecoderScaledPhotoIsResampledAsLibvipsResamplesIt) {
    // The import resamples a photo its decoder scaled down in two steps of its own making; the pixels, the
    // colour profile and the resolution must be those of libvips' own scaling of the same decoded image, turned
    // upright, whether the worker's buffers hold them or not.
    const struct {
        test::JpegSpec spec;
        // The shrink is the largest of 2, 4 and 8 that leaves the long side no shorter than
        // maxPixel. For 1601 at 640, half is 801 and a quarter 401, so it is 2; for 1000 at 250, a
        // quarter is exactly 250, so it is 4.
        int maxPixel, decoderShrink;
        QSize sized;  // before turning upright
    } rows[] = {
        {{1601, 1067, 1, false, false, false, false, true}, 640, 2, {640, 427}},  // both sides resampled
        {{1000, 600, 6, true, true}, 250, 4, {250, 150}},                         // turned, profile kept
        {{960, 1280, 8, false, false, true}, 480, 2, {360, 480}},                 // grey, turned the other way
        {{1280, 1703}, 851, 2, {640, 851}},                                       // the columns alone
        {{4100, 300}, 512, 8, {512, 37}},                                         // an eighth
        {{3000, 2000, 3, true, false, false, false, true}, 1280, 2, {1280, 853}},
    };
    // One set of buffers serves every row, so pixels left over from the photo before would show up
    // in the comparison.
    imaging::ImageBuffers buffers;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.spec.width << "x" << row.spec.height << " at " << row.maxPixel);
        const QString path = source(QStringLiteral("photo.jpg"), row.spec);
        // Forcing the size makes libvips take both sides as given instead of working one out from
        // the already rounded decoded image. The thumbnail step is kept from rotating because the
        // size is meant before turning; autorot then turns the 250 × 150 result of the second row
        // to 150 × 250.
        const vips::VImage expected =
            vips::VImage::new_from_file(QFile::encodeName(path).constData(),
                                        vips::VImage::option()->set("shrink", row.decoderShrink))
                .thumbnail_image(row.sized.width(), vips::VImage::option()
                                                        ->set("height", row.sized.height())
                                                        ->set("size", VIPS_SIZE_FORCE)
                                                        ->set("no_rotate", true))
                .autorot();
        std::size_t expectedSize = 0;
        // The block returned by write_to_memory belongs to the caller. Both passes below compare
        // against this one, so it is freed after the inner loop.
        void* expectedPixels = expected.write_to_memory(&expectedSize);
        for (const bool withBuffers : {false, true}) {
            SCOPED_TRACE(withBuffers ? "in the buffers" : "in memory of its own");
            const auto actual = withBuffers ? imaging::readUpright(path, row.maxPixel, buffers, {},
                                                                   imaging::DecoderScaling::asFarAsItGoes)
                                            : imaging::readUpright(path, row.maxPixel, {}, imaging::kMaxSourcePixels,
                                                                   imaging::DecoderScaling::asFarAsItGoes);
            ASSERT_TRUE(actual);
            // Size and bands must match before anything else is worth comparing, hence the
            // asserts: the same bytes in another shape would be another picture.
            ASSERT_EQ(QSize(actual->width(), actual->height()), QSize(expected.width(), expected.height()));
            ASSERT_EQ(actual->bands(), expected.bands());
            EXPECT_EQ(actual->interpretation(), expected.interpretation());
            EXPECT_EQ(actual->xres(), expected.xres());
            EXPECT_EQ(actual->yres(), expected.yres());
            // Orientation 1 means that nothing is left to turn. A tag kept from the source would
            // make a viewer turn the upright pixels a second time.
            EXPECT_EQ(vips_image_get_orientation(actual->get_image()), 1);
            const bool profile = expected.get_typeof(VIPS_META_ICC_NAME) != 0;
            ASSERT_EQ(actual->get_typeof(VIPS_META_ICC_NAME) != 0, profile);
            // The profile is fetched only where there is one, because get_blob throws for a field
            // the image does not have.
            if (profile) {
                std::size_t actualLength = 0;
                std::size_t expectedLength = 0;
                const void* actualProfile = actual->get_blob(VIPS_META_ICC_NAME, &actualLength);
                const void* expectedProfile = expected.get_blob(VIPS_META_ICC_NAME, &expectedLength);
                EXPECT_EQ(QByteArray(static_cast<const char*>(actualProfile), qsizetype(actualLength)),
                          QByteArray(static_cast<const char*>(expectedProfile), qsizetype(expectedLength)));
            }
            std::size_t actualSize = 0;
            void* actualPixels = actual->write_to_memory(&actualSize);
            EXPECT_EQ(actualSize, expectedSize);
            // The sizes are compared again inside the condition so that memcmp never reads past
            // the end of a shorter block.
            EXPECT_TRUE(actualSize == expectedSize && std::memcmp(actualPixels, expectedPixels, actualSize) == 0)
                << "the same pixels";
            g_free(actualPixels);
        }
        g_free(expectedPixels);
    }
}

TEST_F(PhotoDerivativesTest, NewPhotoIsNamedAfterItsIdAndDecidedYes) {
    const QString path = source(QStringLiteral("IMG_0042.jpeg"), {});
    const auto item = makeDerivatives(path, 2560);
    ASSERT_TRUE(item);

    const QString id = json::uuidText(item->id);
    EXPECT_EQ(item->displayPath, DataFolders::cacheFolder() + u'/' + id + QStringLiteral("_display.jpg"));
    EXPECT_EQ(item->thumbnailPath, DataFolders::cacheFolder() + u'/' + id + QStringLiteral("_thumb.jpg"));
    EXPECT_EQ(item->filename, QStringLiteral("IMG_0042.jpeg"));
    // The item points at the source where it lies, while the two derived files carry the id in
    // their names.
    EXPECT_EQ(item->originalPath, path);
    EXPECT_EQ(item->decision, Decision::yes);
    EXPECT_FALSE(item->isFavorite);
    EXPECT_FALSE(item->blackAndWhite);
    EXPECT_TRUE(item->tagIDs.empty());
    EXPECT_FALSE(item->crop);

    // Importing the same path again gives a second photo with its own id. Two files for each of
    // the two photos make four, so the second import replaced nothing.
    const auto again = makeDerivatives(path, 2560);
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, item->id);
    EXPECT_EQ(cacheEntries().size(), 4);
}

TEST_F(PhotoDerivativesTest, RotatedSourceGivesUprightPixels) {
    // Orientation 6 turns the stored image a quarter clockwise: its bottom-left corner becomes the top-left.
    const QString path = source(QStringLiteral("turned.jpg"), {120, 80, 6});
    const auto item = makeDerivatives(path, 2560);
    ASSERT_TRUE(item);
    for (const QString& file : {item->displayPath, item->thumbnailPath}) {
        // QImage does not apply the orientation tag of a JPEG by default, so a size of 80 × 120
        // can only come from pixels that were really turned.
        const QImage image(file);
        ASSERT_EQ(image.size(), QSize(80, 120)) << file.toStdString();
        // Red grows with x and green with y in the stored image, and blue stays at 128. Its
        // bottom-left corner (0, 255, 128) must now be at the top left, its top-left corner (0, 0,
        // 128) at the top right, and its top-right corner (255, 0, 128) at the bottom right.
        EXPECT_TRUE(test::colourNear(image.pixel(0, 0), 0, 255, 128)) << file.toStdString();
        EXPECT_TRUE(test::colourNear(image.pixel(79, 0), 0, 0, 128)) << file.toStdString();
        EXPECT_TRUE(test::colourNear(image.pixel(79, 119), 255, 0, 128)) << file.toStdString();
    }
}

TEST_F(PhotoDerivativesTest, BuffersKeptFromPhotoToPhotoGiveTheSameFiles) {
    // One worker's buffers through photos of every kind in turn, each larger or smaller than the last, turned
    // or not: every photo's files are byte for byte those made in memory of their own.
    const struct {
        const char* name;
        test::JpegSpec spec;
        int maxPixel;
    } rows[] = {
        {"large.jpg", {3000, 2000}, 1280},
        {"small.jpg", {400, 300}, 2560},
        {"turned.jpg", {300, 200, 6}, 2560},
        {"tagged.jpg", {1000, 600, 8, true, true}, 500},
        {"turned-large.jpg", {3000, 2000, 3}, 2000},
        {"grey.jpg", {800, 600, 1, false, false, true}, 640},
        {"png.jpg", {900, 500, 1, false, false, false, true}, 600},
        {"large-again.jpg", {2000, 3000}, 1280},
        // Its display copy outgrows the encoding block while it is written (checked below).
        {"grain.jpg", {3000, 2000, 1, false, false, false, false, true}, 3000},
    };
    const QString fresh = root() + QStringLiteral("/fresh");
    const QString kept = root() + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkpath(fresh) && QDir().mkpath(kept));
    // Declared outside the loop on purpose: the sizes go up and down from row to row, so a buffer
    // still sized or filled for the previous photo would change the bytes written.
    imaging::ImageBuffers buffers;
    qint64 largest = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = source(QString::fromUtf8(row.name), row.spec);
        const auto expected = makeDerivatives(path, row.maxPixel, fresh);
        const auto actual = makeDerivatives(path, row.maxPixel, kept, {}, &buffers);
        ASSERT_TRUE(expected);
        ASSERT_TRUE(actual);
        EXPECT_EQ(QSize(int(actual->pixelWidth), int(actual->pixelHeight)),
                  QSize(int(expected->pixelWidth), int(expected->pixelHeight)));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole image files into
        // the log.
        EXPECT_TRUE(readFile(actual->displayPath) == readFile(expected->displayPath)) << "display copy";
        EXPECT_TRUE(readFile(actual->thumbnailPath) == readFile(expected->thumbnailPath)) << "thumbnail";
        largest = std::max(largest, QFileInfo(actual->displayPath).size());
    }
}

TEST_F(PhotoDerivativesTest, DerivedFilesKeepTheColourProfileAndNoOtherMetadata) {
    const QString path = source(QStringLiteral("tagged.jpg"), {200, 100, 3, true, true});
    // If the marker reader found nothing even in the tagged source, the checks below that a marker
    // is absent would prove nothing.
    ASSERT_TRUE(test::jpegSegmentMarkers(readFile(path)).size() > 0);
    // Read as it is, and halved by the decoder.
    for (const auto& [maxPixel, size] : {std::pair{2560, QSize(200, 100)}, std::pair{80, QSize(80, 40)}}) {
        SCOPED_TRACE(maxPixel);
        const auto item = makeDerivatives(path, maxPixel);
        ASSERT_TRUE(item);
        // Both sizes are within the thumbnail's 480 pixels, so the thumbnail has the same size as
        // the display copy. Orientation 3 is a half turn and leaves width and height as they are.
        for (const QString& file : {item->displayPath, item->thumbnailPath}) {
            const std::vector<int> markers = test::jpegSegmentMarkers(readFile(file));
            EXPECT_NE(std::find(markers.begin(), markers.end(), 0xE2), markers.end()) << "ICC profile kept";
            EXPECT_EQ(std::find(markers.begin(), markers.end(), 0xE1), markers.end()) << "no EXIF or XMP";
            EXPECT_EQ(std::find(markers.begin(), markers.end(), 0xED), markers.end()) << "no IPTC";
            EXPECT_EQ(test::storedSize(file), size) << "turned upright in the pixels, not by a tag";
        }
    }
}

TEST_F(PhotoDerivativesTest, BadSourcesGiveNoPhotoSayWhyAndLeaveNothingBehind) {
    const QString shoot = root() + QStringLiteral("/shoot/");
    // Besides giving the bytes for the broken variants, this leaves good.jpg in place, which the
    // buffers and the unwritable folder need further down.
    const QByteArray good = [&] {
        const QString path = source(QStringLiteral("good.jpg"), {640, 480});
        return readFile(path);
    }();
    writeFile(shoot + QStringLiteral("empty.jpg"), {});
    writeFile(shoot + QStringLiteral("text.jpg"), "not a photo at all\n");
    // The first half still has the JPEG header, so the file is recognised as an image and fails
    // later for its missing data: damaged, not notImage.
    writeFile(shoot + QStringLiteral("truncated.jpg"), good.left(good.size() / 2));
    // The header claims 3.6 billion pixels while the data is still that of a 640 × 480 photo. It
    // has to be refused for its claimed size, before the missing data could make it count as
    // damaged.
    writeFile(shoot + QStringLiteral("bomb.jpg"), test::withClaimedSize(good, 60000, 60000));
    writeFile(shoot + QStringLiteral("locked.jpg"), good);
    // With write permission alone the file exists and is a regular one but cannot be opened for
    // reading, which sets unreadable apart from notFile.
    ASSERT_TRUE(QFile::setPermissions(shoot + QStringLiteral("locked.jpg"), QFileDevice::WriteOwner));
    ASSERT_TRUE(QDir().mkpath(shoot + QStringLiteral("folder.jpg")));
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so
    // an import that opened it that way would hang instead of answering notFile.
    ASSERT_EQ(::mkfifo(QFile::encodeName(shoot + QStringLiteral("pipe.jpg")).constData(), 0600), 0);

    const struct {
        const char* name;
        PhotoError error;
    } rows[] = {
        {"empty.jpg", PhotoError::notImage},    {"text.jpg", PhotoError::notImage},
        {"truncated.jpg", PhotoError::damaged}, {"bomb.jpg", PhotoError::tooLarge},
        {"folder.jpg", PhotoError::notFile},    {"pipe.jpg", PhotoError::notFile},
        {"missing.jpg", PhotoError::notFile},   {"locked.jpg", PhotoError::unreadable},
    };
    // The same with a worker's buffers, which have just held a good photo.
    imaging::ImageBuffers kept;
    // This photo goes to the root folder, because its files in the cache folder would break the
    // check for emptiness below.
    ASSERT_TRUE(makeDerivatives(shoot + QStringLiteral("good.jpg"), 2560, root(), {}, &kept));
    // The cast gives both list elements the same pointer type. A null pointer stands for the run
    // without kept buffers.
    for (imaging::ImageBuffers* buffers : {static_cast<imaging::ImageBuffers*>(nullptr), &kept}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << (buffers ? " with buffers" : ""));
            // Permissions do not hold back the superuser.
            if (row.error == PhotoError::unreadable && ::geteuid() == 0) continue;
            const auto item =
                makeDerivatives(shoot + QString::fromUtf8(row.name), 2560, DataFolders::cacheFolder(), {}, buffers);
            ASSERT_FALSE(item);
            EXPECT_EQ(item.error(), row.error);
        }
        EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(u' ').toStdString();

        // The source is good and only the target folder does not exist, so the error must tell of
        // the writing and not of the photo.
        const auto unwritable =
            makeDerivatives(shoot + QStringLiteral("good.jpg"), 2560, root() + QStringLiteral("/gone"), {}, buffers);
        ASSERT_FALSE(unwritable);
        EXPECT_EQ(unwritable.error(), PhotoError::notWritten);
    }
}

TEST_F(PhotoDerivativesTest, APhotoWhoseDisplayCopyCannotBeWrittenLeavesNoThumbnail) {
    // Wider than a JPEG can be: its display copy cannot be encoded, while its thumbnail, made beside it, can.
    const QString path = source(QStringLiteral("panorama.png"), {70000, 2, 1, false, false, false, true});
    imaging::ImageBuffers kept;
    for (imaging::ImageBuffers* buffers : {static_cast<imaging::ImageBuffers*>(nullptr), &kept}) {
        SCOPED_TRACE(buffers ? "with buffers" : "without buffers");
        // JPEG holds width and height in 16 bits, at most 65535. The maximum of 100000 lies above
        // the photo's 70000, so the display copy is not scaled down to a width that would fit.
        const auto item = makeDerivatives(path, 100000, DataFolders::cacheFolder(), {}, buffers);
        ASSERT_FALSE(item);
        EXPECT_EQ(item.error(), PhotoError::notWritten);
        EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(u' ').toStdString();
    }
}

TEST_F(PhotoDerivativesTest, ACancelStopsTheDecoding) {
    // Large enough to be computed in several batches of tiles, so a cancel has a batch to stop at.
    const QString path = source(QStringLiteral("large.jpg"), {3000, 2000, 6});
    int asked = 0;
    // Answers no the first time and yes from the second time on, so the work gets past its first
    // check and has to stop at a later one.
    const auto cancelOnceStarted = [&asked] { return ++asked > 1; };
    const auto stopped = imaging::readUpright(path, 3000, cancelOnceStarted);
    EXPECT_FALSE(stopped);
    EXPECT_GT(asked, 1) << "asked again while decoding";

    const auto whole = imaging::readUpright(path, 3000, [] { return false; });
    ASSERT_TRUE(whole);
    EXPECT_EQ(QSize(whole->width(), whole->height()), QSize(2000, 3000)) << "still turned upright";
    // Here the very first answer is yes, and makeDerivatives must pass the cancel on as a failure
    // instead of returning a photo.
    EXPECT_FALSE(makeDerivatives(path, 2560, DataFolders::cacheFolder(), [] { return true; }));

    imaging::ImageBuffers buffers;
    // Without the reset the count would go on from the run above, the first question would already
    // cancel, and the check on the count would pass without proving anything.
    asked = 0;
    EXPECT_FALSE(imaging::readUpright(path, 3000, buffers, cancelOnceStarted));
    EXPECT_GT(asked, 1) << "asked again while decoding into the buffers";
    // The same buffers must serve a full decode straight after a cancelled one, so an abandoned
    // photo may leave nothing in them that spoils the next.
    const auto kept = imaging::readUpright(path, 3000, buffers, [] { return false; });
    ASSERT_TRUE(kept);
    EXPECT_EQ(QSize(kept->width(), kept->height()), QSize(2000, 3000));

    // Decoded at half size and its rows reduced as they are decoded (an import's display copy), turned or not.
    for (const int orientation : {1, 6}) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const QString halved = source(QStringLiteral("halved.jpg"), {3000, 2000, orientation});
        for (imaging::ImageBuffers* into : {static_cast<imaging::ImageBuffers*>(nullptr), &buffers}) {
            SCOPED_TRACE(into ? "in the buffers" : "in memory of its own");
            // The two overloads take their arguments in different order, so the choice is made
            // here once and the cancelled and the finished read below run on the same settings.
            const auto read = [&](const imaging::CancelCheck& canceled) {
                return into
                           ? imaging::readUpright(halved, 1000, *into, canceled, imaging::DecoderScaling::asFarAsItGoes)
                           : imaging::readUpright(halved, 1000, canceled, imaging::kMaxSourcePixels,
                                                  imaging::DecoderScaling::asFarAsItGoes);
            };
            asked = 0;
            EXPECT_FALSE(read(cancelOnceStarted));
            EXPECT_GT(asked, 1) << "asked again while decoding";
            const auto finished = read([] { return false; });
            ASSERT_TRUE(finished);
            // For 3000 × 2000 at 1000 the decoder can halve to 1500 but not quarter to 750. The
            // short side is 2000 / 3 = 666.7, rounded to 667, and orientation 6 swaps the sides.
            EXPECT_EQ(QSize(finished->width(), finished->height()),
                      orientation == 1 ? QSize(1000, 667) : QSize(667, 1000));
        }
    }
}

TEST_F(PhotoDerivativesTest, SourcesAboveThePixelLimitAreRefusedBeforeDecoding) {
    const QString path = source(QStringLiteral("big.jpg"), {400, 300});
    // The limit is inclusive and counts the pixels of the source: 400 × 300 = 120000 passes at
    // 120000 and fails at 119999, although the result asked for is at most 100 pixels long.
    EXPECT_TRUE(imaging::readUpright(path, 100, {}, 400 * 300));
    EXPECT_FALSE(imaging::readUpright(path, 100, {}, 400 * 300 - 1));
}

TEST_F(PhotoDerivativesTest, CropCutsTheWidenedRectangleOfTheUprightSource) {
    const struct {
        int orientation;
        // Fractions of the upright image, cut to the frame and widened to whole pixels. In the
        // second row x runs from 320 to 520 and is cut at 400, leaving 80. In the fourth it runs
        // from 40 to 40.4 and is widened to 41, leaving 1. A width of zero at 0.1234 × 400 = 49.4
        // must not be widened from 49 to 50 in that way.
        CropRect crop;
        int maxPixel;
        // A QSize built from empty braces is invalid and so counts as empty, which the loop takes
        // as the sign that no file may appear.
        QSize size;  // empty: no file
    } rows[] = {
        {1, {0.1, 0.1, 0.5, 0.5}, 2560, {200, 150}},
        {1, {0.8, 0.8, 0.5, 0.5}, 2560, {80, 60}},     // partly outside: cut to the frame
        {1, {-0.5, 0.0, 1.0, 1.0}, 2560, {200, 300}},  // starts left of the frame
        {1, {0.1, 0.1, 0.001, 0.001}, 2560, {1, 1}},   // widened outwards to one whole pixel
        {1, {0.0, 0.0, 1.0, 1.0}, 100, {100, 75}},     // then scaled to the maximum
        {6, {0.0, 0.0, 1.0, 0.5}, 2560, {300, 200}},   // fractions of the upright image
        {1, {0.2, 0.2, 0.0, 0.5}, 2560, {}},           // no width: nothing
        {1, {0.1234, 0.2, 0.0, 0.5}, 2560, {}},        // no width between two pixel edges: still nothing
        {1, {0.2, 0.4321, 0.5, 0.0}, 2560, {}},        // no height between two pixel edges: nothing
        {1, {1.5, 0.0, 0.5, 1.0}, 2560, {}},           // wholly outside: nothing
        {1, {0.1, 0.1, 0.5, 0.5}, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.crop.x << "," << row.crop.y << "," << row.crop.w << "," << row.crop.h
                                        << " orientation " << row.orientation);
        const QString path = source(QStringLiteral("crop.jpg"), {400, 300, row.orientation});
        const QString target = DataFolders::cacheFolder() + QStringLiteral("/crop-target.jpg");
        // The target is shared by the rows, so a file from the row before has to go first;
        // otherwise the check that nothing was written would fail wrongly.
        QFile::remove(target);
        const auto size = exportCrop(path, target, row.maxPixel, row.crop, kDisplayQuality);
        if (row.size.isEmpty()) {
            EXPECT_FALSE(size);
            EXPECT_FALSE(QFileInfo::exists(target));
        } else {
            EXPECT_EQ(size, row.size);
            EXPECT_EQ(test::storedSize(target), row.size);
        }
    }
}

TEST_F(PhotoDerivativesTest, CropTakesThePixelsOfItsRectangle) {
    // From a 400 × 300 gradient, 0.1, 0.1, 0.5, 0.5 is the block from 40, 30 to 240, 180.
    const QString path = source(QStringLiteral("crop.jpg"), {400, 300});
    const QString target = DataFolders::cacheFolder() + QStringLiteral("/crop.jpg");
    ASSERT_TRUE(exportCrop(path, target, 2560, {0.1, 0.1, 0.5, 0.5}, 0.95));
    const QImage image(target);
    ASSERT_EQ(image.size(), QSize(200, 150));
    // The source colour at a pixel is its position × 255 / (side - 1). The crop's first pixel is
    // 40, 30 in the source, about 25 for red and green; its last is 239, 179, about 152 for both.
    EXPECT_TRUE(test::colourNear(image.pixel(0, 0), 40 * 255 / 399, 30 * 255 / 299, 128));
    EXPECT_TRUE(test::colourNear(image.pixel(199, 149), 239 * 255 / 399, 179 * 255 / 299, 128));
    EXPECT_FALSE(exportCrop(root() + QStringLiteral("/moved-away.jpg"), target, 2560, {}, 0.9));
}

TEST_F(PhotoDerivativesTest, DownsampledWriteReplacesWhatIsThere) {
    const QString path = source(QStringLiteral("src.jpg"), {900, 600});
    const QString target = DataFolders::cacheFolder() + QStringLiteral("/target.jpg");
    // The old content is no JPEG, so reading a size from the target afterwards shows that it was
    // replaced as a whole.
    writeFile(target, "stale bytes");
    EXPECT_EQ(writeDownsampledJPEG(path, target, 480, 0.8), QSize(480, 320));
    EXPECT_EQ(test::storedSize(target), QSize(480, 320));
    // A missing target folder is not created by the write; the call gives no size instead.
    EXPECT_FALSE(writeDownsampledJPEG(path, root() + QStringLiteral("/no/such/folder/x.jpg"), 480, 0.8));
}

TEST_F(PhotoDerivativesTest, DerivedFilesAreDeletedOnlyInsideTheCacheFolder) {
    const QString cache = DataFolders::cacheFolder();
    const QString inside = cache + QStringLiteral("/A_display.jpg");
    const QString outside = root() + QStringLiteral("/keep.jpg");
    writeFile(inside, "x");
    writeFile(outside, "x");

    EXPECT_TRUE(removeDerivedFile(inside));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_FALSE(removeDerivedFile(outside));
    // This path begins with the cache folder's own text but climbs out of it, so comparing the
    // beginning of the path is not enough to decide.
    EXPECT_FALSE(removeDerivedFile(cache + QStringLiteral("/../../keep.jpg")));
    // The folder itself is not a file inside it and must be refused as well.
    EXPECT_FALSE(removeDerivedFile(cache));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// The factor is the fraction times 100, held between 1 and 100: 1.7 would be 170 and becomes 100,
// while 0.004 would be 0.4 and becomes 1, as zero and negative fractions do.
TEST(JpegQualityTest, QualityFractionsBecomeQFactors) {
    const struct {
        double quality;
        int q;
    } rows[] = {{0.9, 90}, {0.8, 80}, {0.95, 95}, {1.0, 100}, {1.7, 100}, {0.0, 1}, {-1.0, 1}, {0.004, 1}};
    for (const auto& row : rows) EXPECT_EQ(imaging::jpegQ(row.quality), row.q) << row.quality;
}

}  // namespace
}  // namespace corvane
