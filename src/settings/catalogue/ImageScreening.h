#pragma once
// The check a picture the studio chooses on the settings page passes before the catalogue copies it in: a room
// photo or a print-box logo is read through the photo import's guarded image reading (only regular files,
// the header's size checked before any pixel is decoded, truncated and damaged files refused) with a pixel
// limit of its own; a PDF logo must give its first page. What fails is named with its reason, so the
// section can say why nothing was added. Plain functions; they read files on the calling thread.

#include "store/photos/ImportReport.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::settings {

/// The largest room photo, in pixels: a wall photo needs far less, and the Buy screen holds it whole.
inline constexpr std::int64_t kRoomPixelLimit = std::int64_t{12000} * 12000;
/// The largest print-box logo, in pixels, as the logo reader allows.
inline constexpr std::int64_t kLogoPixelLimit = std::int64_t{12000} * 12000;

/// Why `path` is no picture within `pixelLimit`: none when it reads whole.
std::optional<PhotoError> imageFileProblem(const QString& path, std::int64_t pixelLimit);

/// A chosen file that will not be added, and why ("damaged or cut short").
struct ImageSkip {
    QString fileName;
    QString reason;
    bool operator==(const ImageSkip&) const = default;
};

/// The room photos among `chosen` (in order) that read as pictures, and those that do not.
struct RoomPhotoScreening {
    QStringList accepted;
    std::vector<ImageSkip> skipped;
};
RoomPhotoScreening screenRoomPhotos(const QStringList& chosen);

/// Why the logo at `path` cannot be used: none for a PNG or JPEG that reads whole, or a PDF whose first page
/// draws.
std::optional<QString> logoFileProblem(const QString& path);

/// A room photo for the screen: a copy whose long side is at most `maxPixel`, and the photo's own upright
/// size in pixels, which the room's scale counts in.
struct RoomPhoto {
    QImage image;
    QSize pixels;
};
/// The room photo at `path` read through the guarded reading; none when it is missing or does not read whole.
std::optional<RoomPhoto> readRoomPhoto(const QString& path, int maxPixel);

/// "2 room photos were not added:" (one: "1 room photo was not added:") and a line per file, "name — reason";
/// empty when nothing was skipped.
QString roomSkipText(const std::vector<ImageSkip>& skipped);

}  // namespace corvane::settings
