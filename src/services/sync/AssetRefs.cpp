#include "services/sync/AssetRefs.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QUuid>

#include <algorithm>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// The kinds of file the settings name, each with its folder here and in the bucket.
enum class FileKind { music, branding, frames, rooms, textures };

struct Kind {
    QString folder;
    QString keyFolder;
    bool images;
};

Kind kindOf(FileKind kind) {
    using platform::DataFolders;
    switch (kind) {
        case FileKind::music:
            return {DataFolders::musicFolder(), QStringLiteral("music"), false};
        case FileKind::branding:
            // The no-photo slide may be a PDF: branding files are not all images.
            return {DataFolders::brandingFolder(), QStringLiteral("branding"), false};
        case FileKind::frames:
            return {DataFolders::framesFolder(), QStringLiteral("frames"), true};
        case FileKind::rooms:
            return {DataFolders::roomsFolder(), QStringLiteral("rooms"), true};
        case FileKind::textures:
            return {DataFolders::albumSwatchesFolder(), QStringLiteral("albumswatches"), true};
    }
    return {};
}

std::optional<QString> optionalText(const QString& text) { return text; }

/// Calls `visit.field(get, kind)` for each settings field that names a file and `visit.items(get, nameOf, kind)` for
/// each list whose items name one (`nameOf(item)`: its stored name, none or empty for none), in the fixed order of
/// the asset list. `get(payload)` gives the field or the list of a payload, const or not.
template <class Visitor>
void forEachFileField(Visitor&& visit) {
    using K = FileKind;
    visit.field(
        [](auto& p) -> auto& { return p.settings.musicPath; }, K::music);
    visit.items(
        [](auto& p) -> auto& { return p.settings.musicTracks; },
        [](const MusicTrack& t) { return optionalText(t.filename); }, K::music);
    visit.field(
        [](auto& p) -> auto& { return p.settings.logoPath; }, K::branding);
    visit.field(
        [](auto& p) -> auto& { return p.settings.noPhotoSlidePath; }, K::branding);
    visit.items(
        [](auto& p) -> auto& { return p.settings.welcomeSlides; },
        [](const WelcomeSlide& s) { return s.imageFilename; }, K::branding);
    visit.items(
        [](auto& p) -> auto& { return p.settings.printBoxTypes; }, [](const PrintBoxType& b) { return b.logoPath; },
        K::branding);
    visit.field(
        [](auto& p) -> auto& { return p.settings.welcomeMusicPath; }, K::music);
    visit.items(
        [](auto& p) -> auto& { return p.frames; }, [](const FrameStyle& f) { return optionalText(f.swatchPath); },
        K::frames);
    visit.items(
        [](auto& p) -> auto& { return p.settings.roomScenes; },
        [](const RoomScene& r) { return optionalText(r.filename); }, K::rooms);
    visit.items(
        [](auto& p) -> auto& { return p.settings.albumColours; },
        [](const AlbumColour& c) { return optionalText(c.texture); }, K::textures);
    visit.items(
        [](auto& p) -> auto& { return p.settings.ribbonColours; },
        [](const AlbumColour& c) { return optionalText(c.texture); }, K::textures);
}

/// The item of `list` whose id is `id`; null when none.
template <class List>
const typename List::value_type* withId(const List& list, const QUuid& id) {
    const auto item = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.id == id; });
    return item == list.end() ? nullptr : &*item;
}

/// The file a stored name stands for, of `kind`: the last component of the name, inside this computer's folder of
/// its kind; none for an absent, empty or unusable name.
std::optional<AssetRef> refOf(const std::optional<QString>& stored, FileKind which, const QString& account) {
    if (!stored || stored->isEmpty()) return std::nullopt;
    const Kind kind = kindOf(which);
    // Only the last component counts, and only inside this computer's folder of its kind.
    const std::optional<QString> name = platform::bareName(*stored);
    if (!name) return std::nullopt;
    const QString local = kind.folder + QLatin1Char('/') + *name;
    if (!platform::isInsideFolder(local, kind.folder)) return std::nullopt;
    const QString folder = account + QLatin1Char('/') + kind.keyFolder;
    return AssetRef{local,      folder + QLatin1Char('/') + *name,         folder,
                    *name,      kind.keyFolder + QLatin1Char('/') + *name, mimeType(*name),
                    kind.images};
}

/// Lists the files a payload names.
struct Collect {
    const SyncPayload& payload;
    const QString& account;
    std::vector<AssetRef> refs;
    void add(const std::optional<QString>& stored, FileKind kind) {
        if (std::optional<AssetRef> ref = refOf(stored, kind, account)) refs.push_back(std::move(*ref));
    }
    void field(const auto& get, FileKind kind) { add(get(payload), kind); }
    void items(const auto& get, const auto& nameOf, FileKind kind) {
        for (const auto& item : get(payload)) add(nameOf(item), kind);
    }
};

/// Holds back, in `copy`, what names a file the bucket lacks: `row`'s version in its place, or nothing.
struct HoldBack {
    RowCopy copy;
    const SyncPayload* row;
    const QSet<QString>& lacking;
    bool lacks(const std::optional<QString>& stored, FileKind kind) const {
        const std::optional<AssetRef> ref = refOf(stored, kind, QString());
        return ref && lacking.contains(ref->legacyKey);
    }
    void field(const auto& get, FileKind kind) {
        auto& value = get(copy.payload);
        if (!lacks(value, kind)) return;
        value = row ? get(*row) : std::remove_reference_t<decltype(value)>{};
        copy.heldBack = true;
    }
    void items(const auto& get, const auto& nameOf, FileKind kind) {
        auto& list = get(copy.payload);
        for (auto item = list.begin(); item != list.end();) {
            if (!lacks(nameOf(*item), kind)) {
                ++item;
                continue;
            }
            copy.heldBack = true;
            if (const auto* earlier = row ? withId(get(*row), item->id) : nullptr)
                *item++ = *earlier;
            else
                item = list.erase(item);
        }
    }
};

}  // namespace

QByteArray mimeType(const QString& fileName) {
    const QString ext = platform::extensionOf(fileName).toLower();
    if (ext == u"jpg" || ext == u"jpeg") return "image/jpeg";
    if (ext == u"png") return "image/png";
    if (ext == u"pdf") return "application/pdf";
    if (ext == u"m4a") return "audio/mp4";
    if (ext == u"mp3") return "audio/mpeg";
    if (ext == u"wav") return "audio/wav";
    if (ext == u"aif" || ext == u"aiff") return "audio/aiff";
    return "application/octet-stream";
}

std::optional<QString> accountFolder(const QString& userId) {
    const std::optional<QString> name = platform::bareName(userId);
    if (!name || *name != userId) return std::nullopt;
    // Only a UUID changes: another id is a name of its own, whose letters may matter.
    const QUuid uuid(userId);
    if (!uuid.isNull() && userId.size() == 36) return userId.toUpper();
    return userId;
}

std::vector<AssetRef> assetRefs(const SyncPayload& payload, const QString& account) {
    Collect collect{payload, account, {}};
    forEachFileField(collect);
    return std::move(collect.refs);
}

RowCopy withoutFilesTheBucketLacks(const SyncPayload& payload, const SyncPayload* row, const QSet<QString>& lacking) {
    HoldBack holdBack{{payload, false}, row, lacking};
    if (!lacking.isEmpty()) forEachFileField(holdBack);
    return std::move(holdBack.copy);
}

}  // namespace corvane::services::sync
