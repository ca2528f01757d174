#include "store/folio/FolioAssets.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/folio/FolioArchive.h"

#include <QSet>

namespace corvane::store::folio {
namespace {

/// Points `path` at its file name in `folder`, unpacking the archive's copy of that name there first.
/// `unpacked` remembers targets already written, so a file shared by several records is unpacked once.
QString copyReplacing(const QString& path, const FolioArchiveReader& archive, const QString& folder,
                      QSet<QString>& unpacked) {
    if (path.isEmpty()) return path;
    const auto name = platform::bareName(path);
    if (!name) return {};
    const QString target = folder + QLatin1Char('/') + *name;
    if (!unpacked.contains(target) && archive.hasAsset(*name)) {
        archive.extractAsset(*name, target);
        unpacked.insert(target);
    }
    return target;
}

void relinkCart(std::vector<CartItem>& cart, const FolioArchiveReader& archive, QSet<QString>& unpacked) {
    const QString cartFolder = platform::DataFolders::cartFolder();
    for (CartItem& line : cart) line.thumbnailPath = copyReplacing(line.thumbnailPath, archive, cartFolder, unpacked);
}

std::vector<QString> collectAssetPaths(const FolioData& folio) {
    std::vector<QString> paths;
    for (const ImageItem& item : folio.items) {
        paths.push_back(item.displayPath);
        paths.push_back(item.thumbnailPath);
    }
    if (folio.orders)
        for (const CustomerOrder& order : *folio.orders)
            for (const CartItem& line : order.cart) paths.push_back(line.thumbnailPath);
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            paths.push_back(designImagePath(design).value_or(QString()));
    return paths;
}

}  // namespace

std::optional<QString> designImagePath(const SavedDesign& design) {
    const auto it = design.raw.find("imageFile");
    if (it == design.raw.end() || !it->is_string()) return std::nullopt;
    return platform::fileInFolder(platform::DataFolders::designsFolder(),
                                  QString::fromStdString(it->get<std::string>()));
}

std::vector<QString> folioAssetPaths(const FolioData& folio) {
    // A Folio record can come from a file someone else wrote (the older plain-JSON form is applied as
    // written), so only files of this data folder are ever carried into an archive: a path naming a file
    // elsewhere on the computer must not smuggle that file into the next save.
    std::vector<QString> paths = collectAssetPaths(folio);
    const QString root = platform::DataFolders::dataRoot();
    std::erase_if(paths, [&root](const QString& path) { return !platform::isInsideFolder(path, root); });
    return paths;
}

void relinkFolio(FolioData& folio, const FolioArchiveReader& archive) {
    QSet<QString> unpacked;
    const QString cacheFolder = platform::DataFolders::cacheFolder();
    for (ImageItem& item : folio.items) {
        item.displayPath = copyReplacing(item.displayPath, archive, cacheFolder, unpacked);
        item.thumbnailPath = copyReplacing(item.thumbnailPath, archive, cacheFolder, unpacked);
    }
    if (folio.cart) relinkCart(*folio.cart, archive, unpacked);
    if (folio.orders)
        for (CustomerOrder& order : *folio.orders) relinkCart(order.cart, archive, unpacked);
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            if (const auto path = designImagePath(design))
                copyReplacing(*path, archive, platform::DataFolders::designsFolder(), unpacked);
}

}  // namespace corvane::store::folio
