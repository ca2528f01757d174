#pragma once
// The check every swatch image passes before the catalogue copies it in as a frame moulding: the images among
// the chosen files and folders are found as the import finds them, then each is read through the photo
// import's guarded image reading (only regular files, the header's size checked before any pixel is
// decoded, truncated and damaged files refused) with a pixel limit of its own, and its name must leave a
// moulding name. What passes goes to the catalogue; what does not is listed with its reason. Plain functions;
// they read files on the calling thread (the settings page's, where the import runs).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corvane::settings {

/// The largest swatch, in pixels: a moulding photo needs far less, and every swatch is held whole in the
/// image cache and tiled along each frame drawn.
inline constexpr std::int64_t kSwatchPixelLimit = std::int64_t{6000} * 6000;

/// A chosen image that will not become a moulding, and why ("damaged or cut short").
struct SwatchSkip {
    QString fileName;
    QString reason;
    bool operator==(const SwatchSkip&) const = default;
};

struct SwatchScreening {
    QStringList accepted;  ///< in the order the import takes them
    std::vector<SwatchSkip> skipped;
};

/// The swatch images among `chosen` (collectSwatchImageURLs), split into those that read as images within
/// the limit and have a usable name, and those that do not. Never fails.
SwatchScreening screenSwatchFiles(const QStringList& chosen);

/// What the section shows after an import that skipped files: "2 swatch files were skipped:" (one: "1 swatch
/// file was skipped:") and one line per file, "name — reason"; empty when nothing was skipped.
QString swatchSkipText(const std::vector<SwatchSkip>& skipped);

}  // namespace corvane::settings
