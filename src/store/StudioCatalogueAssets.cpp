// Library files the studio chooses on the settings pages: room photos, the order-PDF logo, print-box logos,
// welcome slides and their intro music, and music tracks. Each is copied into its folder of the data folder
// and recorded in the settings by file name; removing the record deletes the copy. A file being replaced or
// removed is deleted only once the settings file that no longer names it is on the disk (a kill in between leaves
// the settings naming a file that is there), and stored names are only ever used as bare names inside their
// folder. Every copy gets a name the one rule for names gives, which settings sync can upload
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

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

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

/// Copies `source` into `folder` as `prefix`, a new UUID, "." and the source's extension in lower case (the
/// name a start's sweep knows as a copy of this kind, LibraryCopySweep.h). Returns the new file name, or the error
/// text. The file it replaces stays: the caller removes it once the settings stop naming it (removeWhenUnnamed).
std::expected<QString, QString> copyAsset(const QString& source, LibraryFolder folder, const QString& prefix) {
    const QString made = prefix + json::uuidText(QUuid::createUuid()) + QLatin1Char('.') +
                         extensionOf(QFileInfo(source).fileName()).toLower();
    const QString name = platform::safeNameOrUntitled(made, platform::NameKind::withExtension);
    if (auto copied = copyReplacing(source, libraryFolderPath(folder) + QLatin1Char('/') + name); !copied)
        return std::unexpected(copied.error());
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

void StudioCatalogue::removeWhenUnnamed(LibraryFolder folder, const std::optional<QString>& stored) {
    if (!stored) return;
    const std::optional<QString> name = platform::bareName(*stored);
    if (!name) return;
    // Read on the main thread alone, which is where the catalogue goes: the save queue only carries it.
    const auto catalogue = std::make_shared<QPointer<StudioCatalogue>>(this);
    queueWorkingGlobalsWrite([catalogue, folder, name = *name] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [catalogue, folder, name] {
                if (StudioCatalogue* still = catalogue->data()) still->removeIfUnnamed(folder, name);
            },
            Qt::QueuedConnection);
    });
}

void StudioCatalogue::removeIfUnnamed(LibraryFolder folder, const QString& name) {
    // Named again meanwhile (a sync took a row that names it, say): the file stays.
    const std::shared_ptr<const SyncPayload> now = syncSnapshot();
    AppSettings settings = now->settings;
    // The pinned song stays chosen by name when its track goes: the pin keeps no file.
    settings.chosenMusicFilename.reset();
    if (libraryFileNames(std::move(settings), now->frames, folder).contains(name)) return;
    if (const auto path = platform::fileInFolder(libraryFolderPath(folder), name)) QFile::remove(*path);
}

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
    const QString photo = stored->filename;
    editSettings([&](AppSettings& s) { s.roomScenes.erase(s.roomScenes.begin() + index); });
    removeWhenUnnamed(LibraryFolder::rooms, photo);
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
    const auto name = copyAsset(path, LibraryFolder::branding, QStringLiteral("logo-"));
    if (!name) return logFailure(QStringLiteral("logo"), name.error());
    const std::optional<QString> previous = m_settings.logoPath;
    editSettings([&](AppSettings& s) { s.logoPath = *name; });
    removeWhenUnnamed(LibraryFolder::branding, previous);
    m_document.libraryChanged();
}

void StudioCatalogue::removeLogo() {
    const std::optional<QString> previous = m_settings.logoPath;
    editSettings([](AppSettings& s) { s.logoPath.reset(); });
    removeWhenUnnamed(LibraryFolder::branding, previous);
    m_document.libraryChanged();
}

void StudioCatalogue::importPrintBoxLogo(const QString& path, QUuid printBoxTypeID) {
    const auto& types = m_settings.printBoxTypes;
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const PrintBoxType& t) { return t.id == printBoxTypeID; });
    if (type == types.end()) return;
    const auto index = static_cast<std::size_t>(type - types.begin());
    const auto name = copyAsset(path, LibraryFolder::branding, QStringLiteral("boxlogo-"));
    if (!name) return logFailure(QStringLiteral("print-box logo"), name.error());
    const std::optional<QString> previous = type->logoPath;
    editSettings([&](AppSettings& s) { s.printBoxTypes[index].logoPath = *name; });
    removeWhenUnnamed(LibraryFolder::branding, previous);
    m_document.libraryChanged();
}

void StudioCatalogue::removePrintBoxLogo(QUuid printBoxTypeID) {
    const auto& types = m_settings.printBoxTypes;
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const PrintBoxType& t) { return t.id == printBoxTypeID; });
    if (type == types.end()) return;
    const auto index = static_cast<std::size_t>(type - types.begin());
    const std::optional<QString> previous = type->logoPath;
    editSettings([&](AppSettings& s) { s.printBoxTypes[index].logoPath.reset(); });
    removeWhenUnnamed(LibraryFolder::branding, previous);
    m_document.libraryChanged();
}

// ---- welcome slides and intro music --------------------------------------------------------------------

void StudioCatalogue::importWelcomeSlides(const QStringList& paths) {
    std::vector<WelcomeSlide> added;
    for (const QString& path : paths) {
        const auto name = copyAsset(path, LibraryFolder::branding, QStringLiteral("welcome-"));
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
    editSettings([&](AppSettings& s) {
        std::erase_if(s.welcomeSlides, [&](const WelcomeSlide& w) { return w.id == slide.id; });
    });
    removeWhenUnnamed(LibraryFolder::branding, slide.imageFilename);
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
    const auto name = copyAsset(path, LibraryFolder::music, QStringLiteral("welcome-"));
    if (!name) return logFailure(QStringLiteral("intro music"), name.error());
    const std::optional<QString> previous = m_settings.welcomeMusicPath;
    editSettings([&](AppSettings& s) { s.welcomeMusicPath = *name; });
    removeWhenUnnamed(LibraryFolder::music, previous);
    m_document.libraryChanged();
}

void StudioCatalogue::removeIntroMusic() {
    const std::optional<QString> previous = m_settings.welcomeMusicPath;
    editSettings([](AppSettings& s) { s.welcomeMusicPath.reset(); });
    removeWhenUnnamed(LibraryFolder::music, previous);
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
    removeWhenUnnamed(LibraryFolder::music, track.filename);
    m_document.libraryChanged();
}

}  // namespace corvane::store
