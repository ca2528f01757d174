#include "store/folio/FolioAssets.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/SafeName.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace corvane::store::folio {
namespace {

/// What the one rule for names makes of an archive's file name.
std::optional<QString> safeName(const QString& name) {
    return platform::safeName(name, platform::NameKind::withExtension);
}

/// The unpacking of one opened Folio: each target once, the first record naming it deciding what it is. The
/// archive's names become file names here only through the one rule for names: a name it changes (a control or
/// direction character, a leading full stop) takes what the rule makes of it, numbered when a name of the
/// Folio takes that already; names the rule leaves as they are keep them, never changed for another's sake.
class RelinkPlan {
public:
    /// Keeps for itself the name of `path` in `folder` when the rule leaves it as it is.
    void reserve(const QString& path, const QString& folder) {
        const auto name = platform::bareName(path);
        if (name && safeName(*name) == *name) m_taken[folder].insert(*name);
    }
    /// Points `path` at its file in `folder`, where the archive's copy of its name will be unpacked; empty when
    /// its name gives no file name.
    QString copyReplacing(const QString& path, const QString& folder, AssetRole role, std::int64_t pixels = 0) {
        if (path.isEmpty()) return path;
        const auto name = platform::bareName(path);
        if (!name) return {};
        const QString local = localName(folder, *name);
        if (local.isEmpty()) return {};
        const QString target = folder + QLatin1Char('/') + local;
        if (!m_targets.contains(target)) {
            m_targets.insert(target);
            m_extractions.push_back({*name, target, role, pixels});
        }
        return target;
    }
    std::vector<AssetExtraction> take() { return std::move(m_extractions); }

private:
    QString localName(const QString& folder, const QString& name) {
        const QString key = folder + QLatin1Char('/') + name;
        if (const auto given = m_given.constFind(key); given != m_given.constEnd()) return *given;
        const auto safe = safeName(name);
        QString local = safe.value_or(QString());
        if (safe && *safe != name) {
            QSet<QString>& taken = m_taken[folder];
            local = platform::firstFreeName(*safe, platform::NameKind::withExtension, [&taken](const QString& free) {
                        return !taken.contains(free);
                    }).value_or(QString());
            if (!local.isEmpty()) taken.insert(local);
        }
        m_given.insert(key, local);
        return local;
    }

    QSet<QString> m_targets;
    QHash<QString, QSet<QString>> m_taken;  ///< folder → names given in it
    QHash<QString, QString> m_given;        ///< folder + "/" + the archive's name → the name it takes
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
    const QString cartFolder = platform::DataFolders::cartFolder();
    const QString designsFolder = platform::DataFolders::designsFolder();
    for (const ImageItem& item : folio.items) {
        plan.reserve(item.displayPath, cacheFolder);
        plan.reserve(item.thumbnailPath, cacheFolder);
    }
    forEachCartLine(folio, [&](const CartItem& line) { plan.reserve(line.thumbnailPath, cartFolder); });
    if (folio.savedDesigns)
        for (const SavedDesign& design : *folio.savedDesigns) plan.reserve(design.imageFile, designsFolder);

    for (ImageItem& item : folio.items) {
        item.displayPath = plan.copyReplacing(item.displayPath, cacheFolder, AssetRole::displayCopy, pixelCount(item));
        item.thumbnailPath = plan.copyReplacing(item.thumbnailPath, cacheFolder, AssetRole::thumbnail);
    }
    forEachCartLine(folio, [&](CartItem& line) {
        line.thumbnailPath = plan.copyReplacing(line.thumbnailPath, cartFolder, AssetRole::picture);
    });
    if (folio.savedDesigns)
        for (SavedDesign& design : *folio.savedDesigns) {
            const auto path = designImagePath(design);
            if (!path) continue;
            // The record names its picture by the file's own name: the name it takes here, when that differs.
            const QString target = plan.copyReplacing(*path, designsFolder, AssetRole::picture);
            const QString local = target.mid(designsFolder.size() + 1);
            if (!local.isEmpty() && local != platform::bareName(design.imageFile)) design.imageFile = local;
        }
    return plan.take();
}

std::vector<AssetExtraction> unpackPlan(FolioData folio) { return relinkFolio(folio); }

void relocateIntoDataFolder(FolioData& folio) {
    const QString root = platform::DataFolders::dataRoot();
    const auto relocate = [&root](QString& path, std::initializer_list<QString> folders) {
        if (path.isEmpty() || platform::isInsideFolder(path, root)) return;
        for (const QString& folder : folders) {
            const auto here = platform::fileInFolder(folder, path);
            if (here && QFileInfo(*here).isFile()) {
                path = *here;
                return;
            }
        }
    };
    const QString cache = platform::DataFolders::cacheFolder();
    const QString cart = platform::DataFolders::cartFolder();
    for (ImageItem& item : folio.items) {
        relocate(item.displayPath, {cache});
        relocate(item.thumbnailPath, {cache});
    }
    forEachCartLine(folio, [&](CartItem& line) { relocate(line.thumbnailPath, {cart, cache}); });
}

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
