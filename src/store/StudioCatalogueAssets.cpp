// Library files the studio chooses on the settings pages: room photos, the order-PDF logo, print-box logos,
// welcome slides and their intro music, and music tracks. Each is copied into its folder of the data folder
// and recorded in the settings by file name; removing the record deletes the copy. A file being replaced is
// deleted only once its replacement is in place, and stored names are only ever used as bare names inside
// their folder. Every copy gets a name the one rule for names gives, which settings sync can upload
// (LibraryFileNames.h).
#include "store/StudioCatalogue.h"

#include "store/FolioDocument.h"
#include "store/core/LibraryFileNames.h"
#include "store/core/StoreRecords.h"

#include "platform/AtomicWrite.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/ObjectName.h"
#include "platform/RegularFile.h"
#include "platform/SafeName.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <expected>

namespace corvane::store {
namespace {

using platform::DataFolders;
using platform::extensionOf;
using platform::withoutExtension;

/// Copies `source` to `target` whole, through the one writer of whole files (platform::copyReplacing): a file
/// already at `target` (even `source` itself) stays until the copy is on the disk, so a power cut never leaves a
/// picture the settings name empty. Only a regular file is copied: a pipe would keep the copy, and the main thread,
/// waiting for data.
std::expected<void, QString> copyReplacing(const QString& source, const QString& target) {
    if (auto regular = platform::checkRegularFile(source); !regular) return regular;
    return platform::copyReplacing(source, target);
}

/// Deletes the file that the stored `name` names inside `folder`; every error is ignored.
void removeStoredFile(const QString& folder, const std::optional<QString>& name) {
    if (!name) return;
    if (const auto path = platform::fileInFolder(folder, *name)) QFile::remove(*path);
}

/// Copies `source` into `folder` as `prefix`, a new UUID, "." and the source's extension in lower case, then
/// deletes the file `previous` named there. Returns the new file name, or the error text.
std::expected<QString, QString> replaceAsset(const QString& source, const QString& folder, const QString& prefix,
                                             const std::optional<QString>& previous) {
    const QString made = prefix + json::uuidText(QUuid::createUuid()) + QLatin1Char('.') +
                         extensionOf(QFileInfo(source).fileName()).toLower();
    const QString name = platform::safeNameOrUntitled(made, platform::NameKind::withExtension);
    if (auto copied = copyReplacing(source, folder + QLatin1Char('/') + name); !copied)
        return std::unexpected(copied.error());
    removeStoredFile(folder, previous);
    return name;
}

/// Where the chosen file goes in `folder`: under its own name when the one rule for names leaves it as it is (a
/// file of that name there is replaced, as importing a name again does), or when it already lies in the folder
/// under a name settings sync can upload (the settings may name it so already); else under the name the rule
/// gives that no other file has, in the folder or in `view` (a file the settings name that is not here yet). The
/// error text when the file has no usable name.
std::expected<QString, QString> importTarget(LibraryFolder folder, const QString& source, const SyncPayload& view) {
    const QString own = QFileInfo(source).fileName();
    const QString path = libraryFolderPath(folder);
    if (!platform::bareName(own)) return std::unexpected(QStringLiteral("The file has no usable name."));
    const bool inFolder =
        QFileInfo(QFileInfo(source).absolutePath()).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
    const QString wanted = platform::safeNameOrUntitled(own, platform::NameKind::withExtension);
    if (wanted == own || (inFolder && platform::isPlainObjectName(own))) return path + QLatin1Char('/') + own;
    const auto free = freeFileName(path, wanted, source, libraryFileNames(view.settings, view.frames, folder));
    if (!free)
        return std::unexpected(QStringLiteral("Every numbered name of “%1” is taken.").arg(platform::isolated(wanted)));
    return path + QLatin1Char('/') + *free;
}

void logFailure(const QString& what, const QString& error) {
    platform::logLine(QStringLiteral("Corvane: failed to import ") + what + QStringLiteral(": ") + error);
}

}  // namespace

// ---- rooms ---------------------------------------------------------------------------------------------

std::expected<void, QString> StudioCatalogue::importRoomScenes(const QString& path) {
    const auto target = importTarget(LibraryFolder::rooms, path, *syncSnapshot());
    if (!target) {
        logFailure(QStringLiteral("room scene"), target.error());
        return std::unexpected(target.error());
    }
    if (auto copied = copyReplacing(path, *target); !copied) {
        logFailure(QStringLiteral("room scene"), copied.error());
        return copied;
    }
    RoomScene room;
    room.filename = QFileInfo(*target).fileName();
    room.name = withoutExtension(room.filename)
                    .replace(QLatin1Char('-'), QLatin1Char(' '))
                    .replace(QLatin1Char('_'), QLatin1Char(' '));
    editSettings([&](AppSettings& s) { s.roomScenes.push_back(room); });
    m_document.libraryChanged();
    return {};
}

void StudioCatalogue::removeRoomScene(QUuid roomID) {
    const auto& rooms = m_settings.roomScenes;
    const auto stored = std::find_if(rooms.begin(), rooms.end(), [&](const RoomScene& r) { return r.id == roomID; });
    if (stored == rooms.end()) return;
    const auto index = stored - rooms.begin();
    // A second import of the same file name gives two rooms on one photo: the photo goes with the last.
    const auto bare = platform::bareName(stored->filename);
    const bool shared = std::any_of(rooms.begin(), rooms.end(), [&](const RoomScene& r) {
        return r.id != roomID && bare && platform::bareName(r.filename) == bare;
    });
    if (!shared) removeStoredFile(DataFolders::roomsFolder(), stored->filename);
    editSettings([&](AppSettings& s) { s.roomScenes.erase(s.roomScenes.begin() + index); });
    m_document.libraryChanged();
}

void StudioCatalogue::updateRoomScene(RoomScene room) {
    const auto& rooms = m_settings.roomScenes;
    const auto stored = std::find_if(rooms.begin(), rooms.end(), [&](const RoomScene& r) { return r.id == room.id; });
    if (stored == rooms.end()) return;
    const auto index = stored - rooms.begin();
    editSettings([&](AppSettings& s) { s.roomScenes[static_cast<std::size_t>(index)] = std::move(room); });
    m_document.libraryChanged();
}

// ---- logos ---------------------------------------------------------------------------------------------

void StudioCatalogue::importLogo(const QString& path) {
    const auto name = replaceAsset(path, DataFolders::brandingFolder(), QStringLiteral("logo-"), m_settings.logoPath);
    if (!name) return logFailure(QStringLiteral("logo"), name.error());
    editSettings([&](AppSettings& s) { s.logoPath = *name; });
    m_document.libraryChanged();
}

void StudioCatalogue::removeLogo() {
    removeStoredFile(DataFolders::brandingFolder(), m_settings.logoPath);
    editSettings([](AppSettings& s) { s.logoPath.reset(); });
    m_document.libraryChanged();
}

void StudioCatalogue::importPrintBoxLogo(const QString& path, QUuid printBoxTypeID) {
    const auto& types = m_settings.printBoxTypes;
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const PrintBoxType& t) { return t.id == printBoxTypeID; });
    if (type == types.end()) return;
    const auto index = static_cast<std::size_t>(type - types.begin());
    const auto name = replaceAsset(path, DataFolders::brandingFolder(), QStringLiteral("boxlogo-"), type->logoPath);
    if (!name) return logFailure(QStringLiteral("print-box logo"), name.error());
    editSettings([&](AppSettings& s) { s.printBoxTypes[index].logoPath = *name; });
    m_document.libraryChanged();
}

void StudioCatalogue::removePrintBoxLogo(QUuid printBoxTypeID) {
    const auto& types = m_settings.printBoxTypes;
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const PrintBoxType& t) { return t.id == printBoxTypeID; });
    if (type == types.end()) return;
    const auto index = static_cast<std::size_t>(type - types.begin());
    removeStoredFile(DataFolders::brandingFolder(), type->logoPath);
    editSettings([&](AppSettings& s) { s.printBoxTypes[index].logoPath.reset(); });
    m_document.libraryChanged();
}

// ---- welcome slides and intro music --------------------------------------------------------------------

void StudioCatalogue::importWelcomeSlides(const QStringList& paths) {
    std::vector<WelcomeSlide> added;
    for (const QString& path : paths) {
        const auto name = replaceAsset(path, DataFolders::brandingFolder(), QStringLiteral("welcome-"), std::nullopt);
        if (!name) {
            logFailure(QStringLiteral("welcome slide"), name.error());
            continue;
        }
        WelcomeSlide slide;
        slide.kind = WelcomeSlide::Kind::image;
        slide.imageFilename = *name;
        added.push_back(std::move(slide));
    }
    editSettings([&](AppSettings& s) {
        s.welcomeSlides.insert(s.welcomeSlides.end(), added.begin(), added.end());
        s.showWelcomeSlides = true;
    });
    m_document.libraryChanged();
}

void StudioCatalogue::addWelcomeSlide(WelcomeSlide::Kind kind) {
    WelcomeSlide slide;
    slide.kind = kind;
    editSettings([&](AppSettings& s) {
        s.welcomeSlides.push_back(slide);
        s.showWelcomeSlides = true;
    });
    m_document.libraryChanged();
}

void StudioCatalogue::removeWelcomeSlide(WelcomeSlide slide) {
    removeStoredFile(DataFolders::brandingFolder(), slide.imageFilename);
    editSettings([&](AppSettings& s) {
        std::erase_if(s.welcomeSlides, [&](const WelcomeSlide& w) { return w.id == slide.id; });
    });
    m_document.libraryChanged();
}

void StudioCatalogue::moveWelcomeSlide(QUuid slideID, int offset) {
    const auto& slides = m_settings.welcomeSlides;
    const auto slide =
        std::find_if(slides.begin(), slides.end(), [&](const WelcomeSlide& w) { return w.id == slideID; });
    if (slide == slides.end()) return;
    const auto from = static_cast<std::int64_t>(slide - slides.begin());
    const std::int64_t to = from + offset;
    if (to < 0 || to >= static_cast<std::int64_t>(slides.size())) return;
    editSettings([&](AppSettings& s) {
        auto& list = s.welcomeSlides;
        const WelcomeSlide moving = list[static_cast<std::size_t>(from)];
        list[static_cast<std::size_t>(from)] = list[static_cast<std::size_t>(to)];
        list[static_cast<std::size_t>(to)] = moving;
    });
    m_document.libraryChanged();
}

void StudioCatalogue::importIntroMusic(const QString& path) {
    const auto name =
        replaceAsset(path, DataFolders::musicFolder(), QStringLiteral("welcome-"), m_settings.welcomeMusicPath);
    if (!name) return logFailure(QStringLiteral("intro music"), name.error());
    editSettings([&](AppSettings& s) { s.welcomeMusicPath = *name; });
    m_document.libraryChanged();
}

void StudioCatalogue::removeIntroMusic() {
    removeStoredFile(DataFolders::musicFolder(), m_settings.welcomeMusicPath);
    editSettings([](AppSettings& s) { s.welcomeMusicPath.reset(); });
    m_document.libraryChanged();
}

// ---- music tracks --------------------------------------------------------------------------------------

void StudioCatalogue::importMusicTracks(const QStringList& paths) {
    std::vector<MusicTrack> imported;
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        const auto target = importTarget(LibraryFolder::music, path, *syncSnapshot());
        if (!target) {
            logFailure(QStringLiteral("music ") + fileName, target.error());
            continue;
        }
        // A song chosen from the music folder itself is only measured again.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const bool inPlace = !canonical.isEmpty() && canonical == QFileInfo(*target).canonicalFilePath();
        if (auto placed = inPlace ? platform::checkRegularFile(path) : copyReplacing(path, *target); !placed) {
            logFailure(QStringLiteral("music ") + fileName, placed.error());
            continue;
        }
        MusicTrack track;
        track.filename = QFileInfo(*target).fileName();
        const double seconds = m_document.hooks().audioDuration(*target);
        track.duration = std::isfinite(seconds) ? seconds : 0;
        imported.push_back(std::move(track));
    }
    editSettings([&](AppSettings& s) {
        for (const MusicTrack& track : imported) {
            const auto same = std::find_if(s.musicTracks.begin(), s.musicTracks.end(),
                                           [&](const MusicTrack& t) { return t.filename == track.filename; });
            if (same != s.musicTracks.end())
                *same = track;
            else
                s.musicTracks.push_back(track);
        }
        s.musicPath.reset();
    });
    m_document.libraryChanged();
}

void StudioCatalogue::removeMusicTrack(MusicTrack track) {
    editSettings(
        [&](AppSettings& s) { std::erase_if(s.musicTracks, [&](const MusicTrack& t) { return t.id == track.id; }); });
    removeStoredFile(DataFolders::musicFolder(), track.filename);
    m_document.libraryChanged();
}

}  // namespace corvane::store
