#include "store/folio/FolioAssets.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/SafeName.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane::store::folio {
namespace {

/// What the one rule for names makes of an archive's file name.
std::optional<QString> safeName(const QString& name) {
    return platform::safeName(name, platform::NameKind::withExtension);
}

/// The hash a reserved name is held by: the same for the same name within a run.
std::size_t nameHash(const QString& name) { return qHash(QStringView(name), std::size_t(0)); }

/// The unpacking of one opened Folio: each target once, the first record naming it deciding what it is. The
/// archive's names become file names here only through the one rule for names (PictureNames).
class RelinkPlan {
public:
    void reserve(const QString& path, const QString& folder) { m_names.reserve(path, folder); }
    /// Points `path` at its file in `folder`, where the archive's copy of its name will be unpacked; empty when
    /// its name gives no file name.
    QString copyReplacing(const QString& path, const QString& folder, AssetRole role, std::int64_t pixels) {
        const QString target = m_names.target(path, folder);
        if (target.isEmpty() || m_targets.contains(target)) return target;
        m_targets.insert(target);
        m_extractions.push_back({*platform::bareName(path), target, role, pixels});
        return target;
    }
    std::vector<AssetExtraction> take() { return std::move(m_extractions); }

private:
    PictureNames m_names;
    QSet<QString> m_targets;
    std::vector<AssetExtraction> m_extractions;
};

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

void PictureNames::reserve(const QString& path, const QString& folder) {
    const auto name = platform::bareName(path);
    if (name && safeName(*name) == *name) m_reserved[folder].push_back(nameHash(*name));
    m_sorted = false;
}

QString PictureNames::unnumberedTarget(const QString& path, const QString& folder, bool* changed) {
    if (changed) *changed = false;
    if (path.isEmpty()) return path;
    const auto name = platform::bareName(path);
    const auto safe = name ? safeName(*name) : std::nullopt;
    if (!safe) return {};
    if (changed) *changed = *safe != *name;
    return folder + QLatin1Char('/') + *safe;
}

QString PictureNames::target(const QString& path, const QString& folder) {
    if (path.isEmpty()) return path;
    const auto name = platform::bareName(path);
    if (!name) return {};
    const QString key = folder + QLatin1Char('/') + *name;
    if (const auto taken = m_taken.constFind(key); taken != m_taken.constEnd())
        return taken->isEmpty() ? QString() : folder + QLatin1Char('/') + *taken;
    if (!m_sorted) {
        for (std::vector<std::size_t>& hashes : m_reserved) {
            std::sort(hashes.begin(), hashes.end());
            hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
        }
        m_sorted = true;
    }
    const auto safe = safeName(*name);
    QString local = safe.value_or(QString());
    if (safe && *safe != *name) {
        // Every number below the one to try was taken when a name before this one was given: the first free one is
        // found from there, as firstFreeName finds it from the start.
        int& next = m_nextNumber[folder + QLatin1Char('/') + *safe];
        local.clear();
        for (int number = std::max(next, 1); number <= platform::kHighestNameNumber; ++number) {
            const QString candidate = platform::numberedName(*safe, number, platform::NameKind::withExtension);
            if (!isFree(folder, candidate)) continue;
            local = candidate;
            next = number + 1;
            m_numbered[folder].insert(local);
            break;
        }
        if (local.isEmpty()) next = platform::kHighestNameNumber + 1;
    }
    m_taken.insert(key, local);
    return local.isEmpty() ? QString() : folder + QLatin1Char('/') + local;
}

bool PictureNames::isFree(const QString& folder, const QString& name) {
    if (m_numbered.value(folder).contains(name)) return false;
    const auto reserved = m_reserved.constFind(folder);
    return reserved == m_reserved.constEnd() || !std::binary_search(reserved->begin(), reserved->end(), nameHash(name));
}

PictureFolders PictureFolders::current() {
    return {platform::DataFolders::cacheFolder(), platform::DataFolders::cartFolder(),
            platform::DataFolders::designsFolder()};
}

std::int64_t pixelCount(const ImageItem& item) {
    std::int64_t pixels = 0;
    if (item.pixelWidth <= 0 || item.pixelHeight <= 0) return 0;
    return __builtin_mul_overflow(item.pixelWidth, item.pixelHeight, &pixels) ? INT64_MAX : pixels;
}

QString designPictureName(const QString& imageFile, const QString& target, const QString& designsFolder) {
    // The record names its picture by the file's own name: the name it takes there, when that differs.
    const QString local = target.mid(designsFolder.size() + 1);
    return !local.isEmpty() && local != platform::bareName(imageFile) ? local : imageFile;
}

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
    const PictureFolders folders = PictureFolders::current();
    forEachPicture(folio, folders, [&plan](const QString& path, const QString& folder, AssetRole, std::int64_t) {
        plan.reserve(path, folder);
    });
    forEachPicture(folio, folders, [&plan](QString& path, const QString& folder, AssetRole role, std::int64_t pixels) {
        path = plan.copyReplacing(path, folder, role, pixels);
    });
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
