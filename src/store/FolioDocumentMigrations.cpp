// One-time updates of stored settings, each run once under its "vmv.did…" flag, and the starter content of
// a first run (mouldings, a song, welcome slides, an intro song and calibrated rooms from bundled assets).
// A starter song that an earlier version seeded, still unchanged and still in the track list, is replaced
// once by today's.
#include "store/FolioDocument.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "model/SwatchImport.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"
#include "store/core/SettingsNormalise.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace corvane::store {
namespace {

// Brings settings kept by earlier runs up to today's form, then fills what a first run finds empty
// with bundled files and default values. FolioDocument::load calls the steps in a fixed order:
// flagged edits, the old music path, the welcome slides, then seeding. Seeding must come last,
// because it tests for emptiness and would otherwise take an unconverted setting for a missing
// one. Changes go through the catalogue, whose settings load writes to disk afterwards, while the
// flags go straight to the preferences. The renaming of library files stands apart: load leaves it
// to a zero timer, and it saves by itself before it deletes anything.
constexpr const char* kStarterSongAsset = "StarterMusicSnapshotInTime";
const QString kStarterSongFile = QStringLiteral("Snapshot in Time.mp3");

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

QString starterSongPath() { return platform::DataFolders::musicFolder() + QLatin1Char('/') + kStarterSongFile; }

/// Replaces the music folder's starter song with today's when a track still plays it and its bytes are,
/// unchanged, one of the songs `hooks` names as retired; the tracks of that file then get the new song's
/// length. A song of the studio's own under that name, an edited copy or one no track plays is left alone.
/// A failed write logs one line and keeps the old song and its tracks.
void replaceRetiredStarterSong(StudioCatalogue& catalogue, const StoreHooks& hooks) {
    // The track list is asked before the file is touched, so a start without this track reads and
    // hashes nothing.
    const auto& tracks = catalogue.settings().musicTracks;
    if (std::none_of(tracks.begin(), tracks.end(), [](const MusicTrack& t) { return t.filename == kStarterSongFile; }))
        return;
    const QString path = starterSongPath();
    const auto old = readWholeFile(path);
    if (!old) return;
    // The digest covers the whole content, so a copy that differs by a single byte matches no
    // retired song and is kept.
    const QByteArray digest = QCryptographicHash::hash(*old, QCryptographicHash::Sha256);
    if (!contains(hooks.retiredStarterSongs, digest)) return;
    // The new song must be in hand before the old one is overwritten; without the asset, file and
    // tracks stay as they are.
    const auto bytes = hooks.starterAsset(QString::fromLatin1(kStarterSongAsset));
    if (!bytes) return;
    if (auto written = writeFileAtomically(path, *bytes); !written) {
        platform::logLine(QStringLiteral("Corvane: failed to replace starter music: ") + written.error());
        return;
    }
    // Measured after the write, since the path is the same for both songs and would give the old
    // length before it.
    const double duration = hooks.audioDuration(path);
    // The file name does not change, so the tracks keep their ids and places in the list. Several
    // tracks may play this file, and the loop updates all of them.
    catalogue.editSettings([&](AppSettings& s) {
        for (MusicTrack& track : s.musicTracks)
            if (track.filename == kStarterSongFile) track.duration = duration;
    });
}

// One bundled moulding: the asset to ask for and the name its file gets in the frames folder. The
// file name is also parsed for the moulding's name and width, so changing it changes both.
struct StarterFrame {
    const char* asset;
    const char* file;
};
// Order matters here: the first row whose file gets written becomes the default moulding when none
// is chosen yet.
constexpr StarterFrame kStarterFrames[] = {
    {"StarterFrame01BrushedBlack", "(01)Brushed_Black_42mm.jpg"},
    {"StarterFrame02BrushedBrown", "(02)Brushed_Brown_42mm.jpg"},
    {"StarterFrame03BrushedOak", "(03)Brushed_Oak_42mm.jpg"},
    {"StarterFrame04LimedWhite", "(04)Limed_White_42mm.jpg"},
    {"StarterFrame05WhiteWood", "(05)White_Wood_42mm.jpg"},
    {"StarterFrame19BlackOrnateScoop", "(19)Black_Ornate_Scoop_66mm.jpg"},
    {"StarterFrame35WhiteOrnateScoop", "(35)White_Ornate_Scoop_66mm.jpg"},
    {"StarterFrame13BlackWoodSquare", "(13)Black_Wood_Square_22mm.jpg"},
};

// One bundled room picture with its calibration. The three numbers are copied unchanged into the
// RoomScene and belong to that very picture, so a different picture needs numbers of its own.
struct StarterRoom {
    const char* asset;
    const char* file;
    const char* name;
    double pixelsPerInch, lineMidX, lineMidY;
};
constexpr StarterRoom kStarterRooms[] = {
    {"StarterRoomLivingTraditional", "room-living-traditional.png", "Living Room - traditional", 6.446286674332251,
     0.4933880110432331, 0.19682996553884713},
    {"StarterRoomLivingModern", "room-living-modern.png", "Living Room - modern", 7.574671418851302, 0.4871761924342105,
     0.2173500156641604},
    {"StarterRoomBedroom", "room-bedroom.png", "Bedroom", 7.385387189289998, 0.4928446604793233, 0.3166950579573935},
    {"StarterRoomNursery", "room-nursery.png", "Nursery", 7.8629582418327795, 0.47269296287593987, 0.2730165256892231},
    {"StarterRoomKitchen", "room-kitchen.png", "Kitchen 1", 7.902075981101811, 0.5127687382518797, 0.33931508458646614},
    {"StarterRoomStairs", "room-stairs.png", "Stairs", 7.425574331020391, 0.5622099682800752, 0.36434347587719296},
};

}  // namespace

void FolioDocument::runMigrations() {
    auto& prefs = *m_hooks.preferences;
    // Runs an edit unless its flag is set, and sets the flag afterwards even if the edit found
    // nothing to change. A step therefore never comes back: someone who later removes the
    // "Digital" category does not get it again at the next start.
    const auto once = [&](const char* flag, const std::function<void(AppSettings&)>& edit) {
        const QString key = QString::fromLatin1(flag);
        if (prefs.boolValue(key, false)) return;
        m_catalogue->editSettings(edit);
        prefs.setValue(key, true);
    };
    // The three palette steps below judge a list by its length alone. On a first pass all three
    // run in turn: a list of 8 colours becomes the built-in palette in the first step, and the
    // other two set it again because the lengths now match. A list longer than 8 whose length
    // differs from the palette's passes through all three unchanged.
    const auto& palette = AlbumColour::builtInAlbumColours();
    once("vmv.didAddDigitalCategory", [](AppSettings& s) {
        if (!contains(s.enabledProductCategories, QStringLiteral("Digital"))) s.enabledProductCategories.push_back(QStringLiteral("Digital"));
    });
    once("vmv.didAddAlbumCategory", [](AppSettings& s) {
        if (!contains(s.enabledProductCategories, QStringLiteral("Album"))) s.enabledProductCategories.push_back(QStringLiteral("Album"));
    });
    once("vmv.didSetVadedeAlbumPalette", [&](AppSettings& s) {
        if (s.albumColours.size() <= 8) s.albumColours = palette;
    });
    once("vmv.didSetVadedeAlbumPaletteV2", [&](AppSettings& s) {
        if (s.albumColours.size() == palette.size() || s.albumColours.size() <= 8) s.albumColours = palette;
    });
    once("vmv.didSetVadedeAlbumPaletteV3", [&](AppSettings& s) {
        if (s.albumColours.size() == palette.size()) s.albumColours = palette;
    });
    once("vmv.didSetCottonRibbonPalette", [](AppSettings& s) {
        // A single ribbon colour with a code is enough to keep the whole list. An empty list has
        // none, so it gets the built-in colours too.
        const bool anyCode = std::any_of(s.ribbonColours.begin(), s.ribbonColours.end(),
                                         [](const AlbumColour& c) { return !c.code.isEmpty(); });
        if (!anyCode) s.ribbonColours = AlbumColour::builtInRibbonColours();
    });
    once("vmv.didFixLowResPerImage", [](AppSettings& s) {
        // Options are found by their exact name, so one that the studio has renamed keeps its
        // setting.
        for (auto& option : s.digitalOptions)
            if (option.name == QLatin1String("Low-res files")) option.perImage = true;
    });
    // The first versions' starter song was too short for a first viewing timed to it.
    const QString longerSong = QStringLiteral("vmv.didReplaceShortStarterSong");
    // The helper reports no result, so the flag is set after one attempt, whether or not a song
    // was replaced.
    if (!prefs.boolValue(longerSong, false)) {
        replaceRetiredStarterSong(*m_catalogue, m_hooks);
        prefs.setValue(longerSong, true);
    }
}

// The flag is set only when the renaming reports that it is finished; after a failed save it stays
// unset, and the next start tries again.
void FolioDocument::giveLibraryFilesSyncableNamesOnce() {
    auto& prefs = *m_hooks.preferences;
    const QString flag = QStringLiteral("vmv.didRenameUnsyncableFiles");
    if (prefs.boolValue(flag, false)) return;
    if (giveLibraryFilesSyncableNames()) prefs.setValue(flag, true);
}

bool FolioDocument::giveLibraryFilesSyncableNames() {
    // Gives back the paths that the settings no longer use. Their files must stay until the
    // settings with the new names are on disk, because until then the saved settings still name
    // the old ones.
    const std::vector<QString> replaced = m_catalogue->giveLibraryFilesSyncableNames();
    if (replaced.empty()) return true;
    // Saved as every change of the settings is, which tells settings sync: it sends the new names and their
    // files, and every computer takes them.
    performSave(true);
    // The save above waits for the write and marks the settings dirty again if it failed. Deleting
    // now would leave "globals.json" naming files that are gone.
    if (m_catalogue->globalsDirty()) return false;
    for (const QString& path : replaced) QFile::remove(path);
    return true;
}

// Needs no flag: both ways through clear musicPath, so the next start returns at the first line.
// When tracks exist already, the old path is left alone.
void FolioDocument::migrateLegacyMusicPath() {
    if (!m_catalogue->settings().musicTracks.empty() || !m_catalogue->settings().musicPath) return;
    const auto candidate =
        platform::fileInFolder(platform::DataFolders::musicFolder(), cutToFileName(*m_catalogue->settings().musicPath));
    if (!candidate || !QFileInfo(*candidate).isFile()) {
        // Clearing the path of a missing file also lets the seeding that follows see that there is
        // no music, so a first run can still get the starter song.
        m_catalogue->editSettings([](AppSettings& s) { s.musicPath.reset(); });
        return;
    }
    const double duration = m_hooks.audioDuration(*candidate);
    m_catalogue->editSettings([&](AppSettings& s) {
        s.musicTracks = {MusicTrack{QUuid::createUuid(), QFileInfo(*candidate).fileName(), duration}};
        s.musicPath.reset();
    });
}

void FolioDocument::migrateWelcomeSlides() {
    auto& prefs = *m_hooks.preferences;
    const QString flag = QStringLiteral("vmv.didMigrateWelcomeSlides");
    if (prefs.boolValue(flag, false)) return;
    if (m_catalogue->settings().welcomeSlides.empty()) {
        m_catalogue->editSettings([](AppSettings& s) {
            WelcomeSlide slide;
            slide.duration = s.noPhotoSlideDuration;
            // A stored picture becomes an image slide even if the old slide was switched off;
            // showWelcomeSlides then carries the "off" over, so it is kept but not shown. Without
            // a picture, a notice slide is made only if the old slide was on. With neither, the
            // list stays empty and a first run's seeding may fill it.
            if (s.noPhotoSlidePath) {
                slide.kind = WelcomeSlide::Kind::image;
                slide.imageFilename = cutToFileName(*s.noPhotoSlidePath);
                s.welcomeSlides = {slide};
            } else if (s.showNoPhotoSlide) {
                slide.kind = WelcomeSlide::Kind::notice;
                s.welcomeSlides = {slide};
            }
            s.showWelcomeSlides = s.showNoPhotoSlide;
        });
    }
    // Set also when slides were there already, so a list emptied later is not rebuilt from the old
    // settings.
    prefs.setValue(flag, true);
}

void FolioDocument::seedStarterContent() {
    auto& prefs = *m_hooks.preferences;
    if (prefs.boolValue(QStringLiteral("vmv.didSeedStarterContent"), false)) return;
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    // Read before it is overwritten on the next line: a studio that already has this flag gets
    // none of the content below. Both flags are set before any file is written, so seeding is
    // attempted in one start only.
    const bool seededFrame = prefs.boolValue(QStringLiteral("vmv.didSeedStandardFrame"), false);
    prefs.setValue(QStringLiteral("vmv.didSeedStandardFrame"), true);
    if (seededFrame) return;

    // Writes a bundled asset into `folder`; logs "<failure><file>: <error>" and gives false on failure.
    const auto seedFile = [this](const char* asset, const QString& folder, const QString& file, const QString& failure) {
        // An asset that is not available gives false without a log line; the message below is for
        // failed writes.
        const auto bytes = m_hooks.starterAsset(QString::fromLatin1(asset));
        if (!bytes) return false;
        if (auto written = writeFileAtomically(folder + QLatin1Char('/') + file, *bytes); !written) {
            platform::logLine(failure + written.error());
            return false;
        }
        return true;
    };

    if (m_catalogue->frames().empty()) {
        std::vector<FrameStyle> created;
        for (const auto& row : kStarterFrames) {
            const QString file = QString::fromLatin1(row.file);
            // A moulding is recorded only once its file is written, so a failed row is left out
            // and the others still go in.
            if (!seedFile(row.asset, platform::DataFolders::framesFolder(), file,
                          QStringLiteral("Corvane: failed to seed frame ") + file + QStringLiteral(": ")))
                continue;
            const SwatchName parsed = swatchWidthFromFilename(QFileInfo(file).completeBaseName());
            FrameStyle frame;
            frame.name = parsed.name;
            frame.swatchPath = file;
            // A file name that yields no width counts as 1.0 inch.
            frame.widthInchesParsed = parsed.widthInches.value_or(1.0);
            created.push_back(std::move(frame));
        }
        if (!created.empty()) {
            // The id is taken first because the move on the next line empties the list.
            const QUuid first = created.front().id;
            m_catalogue->setFrames(std::move(created));
            if (!m_catalogue->settings().defaultFrameID)
                m_catalogue->editSettings([&](AppSettings& s) { s.defaultFrameID = first; });
        }
    }

    if (m_catalogue->settings().musicTracks.empty() && !m_catalogue->settings().musicPath) {
        const QString file = kStarterSongFile;
        if (seedFile(kStarterSongAsset, platform::DataFolders::musicFolder(), file,
                     QStringLiteral("Corvane: failed to seed starter music: "))) {
            const double duration = m_hooks.audioDuration(starterSongPath());
            m_catalogue->editSettings([&](AppSettings& s) {
                s.musicTracks = {MusicTrack{QUuid::createUuid(), file, duration}};
            });
        }
    }

    // Slides made from the old settings by migrateWelcomeSlides are already in the list here and
    // keep these two out.
    if (m_catalogue->settings().welcomeSlides.empty()) {
        m_catalogue->editSettings([](AppSettings& s) {
            WelcomeSlide name;
            name.kind = WelcomeSlide::Kind::customerName;
            name.duration = 6.0;
            WelcomeSlide notice;
            notice.kind = WelcomeSlide::Kind::notice;
            notice.duration = 6.0;
            s.welcomeSlides = {name, notice};
            s.showWelcomeSlides = true;
        });
    }

    // Stored as a bare file name, and only after the file is written, so the setting does not name
    // a song that failed to arrive.
    if (!m_catalogue->settings().welcomeMusicPath) {
        const QString file = QStringLiteral("welcome-starter.mp3");
        if (seedFile("StarterIntroMusic", platform::DataFolders::musicFolder(), file,
                     QStringLiteral("Corvane: failed to seed intro music: ")))
            m_catalogue->editSettings([&](AppSettings& s) { s.welcomeMusicPath = file; });
    }

    // Unlike the parts around them, these two values are set without looking at what is there. The
    // flags at the top keep later starts from undoing the studio's own choice.
    m_catalogue->editSettings([](AppSettings& s) { s.autoSlideshow = true; });
    m_catalogue->editSettings([](AppSettings& s) { s.dissolveDuration = 1.0; });

    if (m_catalogue->settings().roomScenes.empty()) {
        std::vector<RoomScene> rooms;
        for (const auto& row : kStarterRooms) {
            const QString file = QString::fromLatin1(row.file);
            if (!seedFile(row.asset, platform::DataFolders::roomsFolder(), file,
                          QStringLiteral("Corvane: failed to seed room ") + file + QStringLiteral(": ")))
                continue;
            RoomScene room;
            room.name = QString::fromLatin1(row.name);
            room.filename = file;
            room.pixelsPerInch = row.pixelsPerInch;
            room.lineMidX = row.lineMidX;
            room.lineMidY = row.lineMidY;
            rooms.push_back(std::move(room));
        }
        // The edit moves the rooms out of the local list, so it must run just once, and nothing
        // may use the list after it. If no picture could be written, the settings stay untouched.
        if (!rooms.empty()) m_catalogue->editSettings([&](AppSettings& s) { s.roomScenes = std::move(rooms); });
    }
}

}  // namespace corvane::store
