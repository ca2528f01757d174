#include "buy/printbox/PrintBoxResolution.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"

namespace corvane::buy {

QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images) {
    if (!type.logoPath || !(design.showLogo || type.logoAlways)) return {};
    // Stored paths are used by their bare name only, inside the branding folder.
    const auto path = platform::fileInFolder(platform::DataFolders::brandingFolder(), *type.logoPath);
    return path ? images.image(*path) : QImage();
}

}  // namespace corvane::buy
