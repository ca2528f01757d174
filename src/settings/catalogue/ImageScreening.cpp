/*
 * Decides whether a chosen picture file can be used and words the reason when it cannot.
 * imageFileProblem() is the shared check for room photos and for logos that are not PDFs: a small
 * trial read, then a test that a PNG is complete. PDF logos are instead tried by drawing them.
 * readRoomPhoto() repeats the two picture checks at the size asked for, so it does not rely on an
 * earlier screening.
 */
#include "settings/catalogue/ImageScreening.h"

#include "platform/RegularFile.h"
#include "platform/Text.h"
#include "render/LogoImage.h"
#include "store/photos/Vips.h"

#include <QFile>
#include <QFileInfo>

namespace corvane::settings {

namespace {

/// Probed at this long side: enough to decode every row of the file, so a cut-short file fails.
constexpr int kProbePixels = 64;

// The accepted formats and the limit differ by use, so the caller passes their wording; errors
// without a case here get the shared text. notWritten is worded as a failed read, as these checks
// write nothing.
QString pictureReason(PhotoError error, const QString& formats, const QString& limitText) {
    switch (error) {
        case PhotoError::notImage:
            return QStringLiteral("not a ") + formats + QStringLiteral(" image");
        case PhotoError::tooLarge:
            return QStringLiteral("too large (over ") + limitText + QStringLiteral(")");
        case PhotoError::notWritten:
            return QStringLiteral("could not be read");
        default:
            return photoErrorText(error);
    }
}

}  // namespace

std::optional<PhotoError> imageFileProblem(const QString& path, std::int64_t pixelLimit) {
    const auto read = imaging::readUpright(path, kProbePixels, {}, pixelLimit);
    if (!read) return read.error();
    // This comes second, so the reader's own error is the one reported; a PNG that reads but is
    // not complete counts as damaged.
    if (!imaging::isCompleteIfPng(path)) return PhotoError::damaged;
    return std::nullopt;
}

RoomPhotoScreening screenRoomPhotos(const QStringList& chosen) {
    RoomPhotoScreening screening;
    for (const QString& path : chosen) {
        // The limit is 12000 x 12000 = 144,000,000 pixels. The "144 megapixels" below is separate
        // text and must be changed along with the constant.
        if (const auto problem = imageFileProblem(path, kRoomPixelLimit)) {
            screening.skipped.push_back(
                {QFileInfo(path).fileName(),
                 pictureReason(*problem, QStringLiteral("JPEG, PNG or HEIC"), QStringLiteral("144 megapixels"))});
            continue;
        }
        screening.accepted.append(path);
    }
    return screening;
}

std::optional<QString> logoFileProblem(const QString& path) {
    // The suffix alone picks the route, in any case: "logo.PDF" is tried as a PDF whatever it
    // contains.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        if (!platform::isRegularFile(path)) return photoErrorText(PhotoError::notFile);
        // The logo reader refuses a damaged PDF, one without pages and one whose page would be huge.
        if (loadLogoImage(path, kProbePixels).isNull())
            return QStringLiteral("not a PDF whose first page can be drawn");
        return std::nullopt;
    }
    if (const auto problem = imageFileProblem(path, kLogoPixelLimit))
        return pictureReason(*problem, QStringLiteral("PNG, JPEG or PDF"), QStringLiteral("144 megapixels"));
    return std::nullopt;
}

std::optional<RoomPhoto> readRoomPhoto(const QString& path, int maxPixel) {
    const auto read = imaging::readUpright(path, maxPixel, {}, kRoomPixelLimit);
    if (!read || !imaging::isCompleteIfPng(path)) return std::nullopt;
    RoomPhoto photo{imaging::toQImage(*read), {}};
    if (photo.image.isNull()) return std::nullopt;
    // The libvips C++ calls report failure by throwing; the catch turns that into "no photo".
    try {
        // The header of a file that has just read whole: its size, turned as the orientation tag turns it.
        const vips::VImage header =
            vips::VImage::new_from_source(vips::VSource::new_from_file(QFile::encodeName(path).constData()), "",
                                          vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const int orientation = vips_image_get_orientation(header.get_image());
        const bool turned = orientation >= 5 && orientation <= 8;
        // The decoded image may be scaled down, so the full size comes from the header.
        // Orientations 5 to 8 include a quarter turn, so the sides swap: a 4000 x 3000 header with
        // orientation 6 gives 3000 x 4000.
        photo.pixels = turned ? QSize(header.height(), header.width()) : QSize(header.width(), header.height());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return photo;
}

QString roomSkipText(const std::vector<ImageSkip>& skipped) {
    if (skipped.empty()) return {};
    QString text =
        QString::number(skipped.size()) + (skipped.size() == 1 ? QStringLiteral(" room photo was not added:")
                                                               : QStringLiteral(" room photos were not added:"));
    // The line break goes before each name, so the text ends without an empty line.
    for (const ImageSkip& skip : skipped)
        text += u'\n' + platform::isolated(skip.fileName) + QStringLiteral(" — ") + skip.reason;
    return text;
}

}  // namespace corvane::settings
