#include "store/folio/FolioAssets.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QSet>

namespace corvane::store::folio {
namespace {

/// The unpacking of one opened Folio: each target once, the first record naming it deciding what it is.
class RelinkPlan {
public:
    /// Points `path` at its file name in `folder`, where the archive's copy of that name will be unpacked.
    QString copyReplacing(const QString& path, const QString& folder, AssetRole role, std::int64_t pixels = 0) {
        if (path.isEmpty()) return path;
        const auto name = platform::bareName(path);
        if (!name) return {};
        const QString target = folder + QLatin1Char('/') + *name;
        if (!m_targets.contains(target)) {
            m_targets.insert(target);
            m_extractions.push_back({*name, target, role, pixels});
        }
        return target;
    }
    void relinkCart(std::vector<CartItem>& cart) {
        const QString cartFolder = platform::DataFolders::cartFolder();
        for (CartItem& line : cart)
            line.thumbnailPath = copyReplacing(line.thumbnailPath, cartFolder, AssetRole::picture);
    }
    std::vector<AssetExtraction> take() { return std::move(m_extractions); }

private:
    QSet<QString> m_targets;
    std::vector<AssetExtraction> m_extractions;
};

/// The photo's pixel count as its record gives it; 0 for sizes no picture has.
std::int64_t pixelCount(const ImageItem& item) {
    std::int64_t pixels = 0;
    if (item.pixelWidth <= 0 || item.pixelHeight <= 0) return 0;
    return __builtin_mul_overflow(item.pixelWidth, item.pixelHeight, &pixels) ? INT64_MAX : pixels;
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
    return platform::fileInFolder(platform::DataFolders::designsFolder(), design.imageFile);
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

std::vector<AssetExtraction> relinkFolio(FolioData& folio) {
    RelinkPlan plan;
    const QString cacheFolder = platform::DataFolders::cacheFolder();
    for (ImageItem& item : folio.items) {
        item.displayPath = plan.copyReplacing(item.displayPath, cacheFolder, AssetRole::displayCopy, pixelCount(item));
        item.thumbnailPath = plan.copyReplacing(item.thumbnailPath, cacheFolder, AssetRole::thumbnail);
    }
    if (folio.cart) plan.relinkCart(*folio.cart);
    if (folio.orders)
        for (CustomerOrder& order : *folio.orders) plan.relinkCart(order.cart);
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns)
            if (const auto path = designImagePath(design))
                plan.copyReplacing(*path, platform::DataFolders::designsFolder(), AssetRole::picture);
    return plan.take();
}

std::vector<AssetExtraction> unpackPlan(FolioData folio) { return relinkFolio(folio); }

void keepPathsInDataFolder(FolioData& folio) {
    const QString root = platform::DataFolders::dataRoot();
    const auto keep = [&root](QString& path) {
        if (!path.isEmpty() && !platform::isInsideFolder(path, root)) path.clear();
    };
    for (ImageItem& item : folio.items) {
        keep(item.displayPath);
        keep(item.thumbnailPath);
    }
    const auto keepCart = [&keep](std::vector<CartItem>& cart) {
        for (CartItem& line : cart) keep(line.thumbnailPath);
    };
    if (folio.cart) keepCart(*folio.cart);
    if (folio.orders)
        for (CustomerOrder& order : *folio.orders) keepCart(order.cart);
}

}  // namespace corvane::store::folio
