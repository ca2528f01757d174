// Start-up: the global settings (or the earlier single-file store), the working Folio, the current Folio
// file, and applying a decoded Folio record. Missing files are passed over silently; a file that exists
// but does not read is moved aside first, so the write at the end of start-up never destroys it.
#include "model/Json.h"
#include "store/FolioDocument.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"
#include "store/core/LibraryCopySweep.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "store/core/SettingsNormalise.h"
#include "store/core/ShortenedTexts.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/FolioReader.h"
#include "store/folio/FolioRecordMeasure.h"
#include "store/photos/DerivedFileSweep.h"
#include "platform/BareName.h"
#include "platform/Log.h"
#include "platform/Prompter.h"
#include "platform/UnfinishedWrites.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace corvane::store {
namespace {

/// Reads and decodes a store file; `error` says why when it gives none. A text longer than a record holds is kept
/// cut at the bound, and `shortened` (when given) gets the sentence that tells of it, naming the file as `what`.
template <class Record>
std::optional<Record> readStoreFile(const QString& path, QString& error, QStringList* shortened = nullptr,
                                    const QString& what = {}) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        error = bytes.error();
        return std::nullopt;
    }
    const json::TextCuts cuts;
    auto record = json::parse<Record>(*bytes);
    if (!record) {
        error = record.error().text();
        return std::nullopt;
    }
    if (shortened && !cuts.paths().empty()) {
        const QStringList fields = shortenedTexts(cuts);
        platform::logLine(QStringLiteral("Corvane: kept texts of %1 shortened: %2")
                              .arg(QFileInfo(path).fileName(), fields.join(QStringLiteral(", "))));
        ShortenedOwners owners;
        if constexpr (requires { shortenedOwnersOf(*record); }) owners = shortenedOwnersOf(*record);
        shortened->append(shortenedTextsSentence(what, fields, owners));
    }
    return std::move(*record);
}

const QString kStudioSettings = QStringLiteral("The studio's settings");
const QString kWorkingFolio = QStringLiteral("The open Folio");

}  // namespace

void FolioDocument::load() {
    // What writes a kill or a power cut stopped left under a temporary name goes before this run writes anything:
    // outside the data folder, what their notes name (a Folio saved elsewhere, an order's photos, a movie).
    if (const int removed = platform::clearUnfinishedWrites())
        platform::logLine(QStringLiteral("Corvane: removed %1 files of unfinished writes").arg(removed));
    // The cache folder, which may hold hundreds of thousands of files, is listed once for this sweep and the one
    // of the files nothing names below.
    CacheSweep cacheSweep(platform::DataFolders::cacheFolder());
    for (const QString& folder : platform::DataFolders::writtenFolders()) {
        const auto earlier = platform::DataFolders::isLibraryFolder(folder) ? platform::EarlierTemporaries::library
                                                                            : platform::EarlierTemporaries::folio;
        const int removed = folder == cacheSweep.folder() ? cacheSweep.removeTemporaryFiles()
                                                          : platform::removeTemporaryFiles(folder, earlier);
        if (removed)
            platform::logLine(
                QStringLiteral("Corvane: removed %1 files of unfinished writes in %2").arg(removed).arg(folder));
    }
    // Before anything writes "globals.json": what belongs with it and was not written when the last run
    // stopped is written now, if the file is the one it belongs with.
    completeAfterGlobalsJournal(*m_hooks.preferences);
    const QString globalsPath = platform::DataFolders::globalsFile();
    const QString libraryPath = platform::DataFolders::libraryFile();

    // 1. Global settings. Without them this computer's synced settings start from built-in values: the sync
    // base, which describes the lost ones, goes aside first, so that no sync reads the difference as edits.
    bool appliedGlobals = false;
    QString error;
    if (QFileInfo::exists(globalsPath)) {
        if (auto globals = readStoreFile<Globals>(globalsPath, error, &m_shortenedAtStart, kStudioSettings)) {
            applyLoadedGlobals(*globals);
            appliedGlobals = true;
        } else {
            setSyncBaseAside(QStringLiteral("globals.json could not be read"));
            moveAsideUnreadable(globalsPath, error);
        }
    } else if (QFileInfo::exists(syncBaseFile())) {
        setSyncBaseAside(QStringLiteral("globals.json is missing"));
    }

    // 2. The earlier single-file store, only when no global settings were applied.
    const bool libraryExists = QFileInfo::exists(libraryPath);
    if (!appliedGlobals && libraryExists) {
        if (auto legacy = readStoreFile<Persisted>(libraryPath, error)) {
            applyLoadedGlobals(Globals{legacy->settings, legacy->frames, legacy->customLayouts});
            appliedGlobals = true;
        }
    }
    // Settings made anew from built-in values: what this computer remembers of a sync described the lost ones.
    if (!appliedGlobals) forgetSyncOfLostSettings(*m_hooks.preferences);

    // 3. The working Folio, and where it stands in this data folder's history.
    folio::WorkingCopyFacts facts;
    if (libraryExists) {
        const qsizetype shortenedBefore = m_shortenedAtStart.size();
        if (auto folio = readStoreFile<FolioData>(libraryPath, error, &m_shortenedAtStart, kWorkingFolio)) {
            // A data folder copied elsewhere still names the files of its old place: those it holds are named here.
            folio::relocateIntoDataFolder(*folio);
            applyFolio(*folio);
            facts.workingCopyRead = true;
            facts.working = folio->revision;
            facts.known = folio->folioFileRevision;
            if (folio->revision) {
                m_copyID = folio->revision->copyID;
                m_revision = folio->revision->number;
                m_copyOnDisk = true;
            }
            m_folioFileRevision = folio->folioFileRevision;
            // Written again as it is held, so that only the start that shortened it tells of it.
            if (m_shortenedAtStart.size() > shortenedBefore) queueLibraryWrite();
        } else {
            moveAsideUnreadable(libraryPath, error);
        }
    }
    // What it holds beyond its Folio file when the last run ended (quitting with "Don't Save" keeps it) is
    // still unsaved, and replacing it must ask.
    m_folioDirty = m_hooks.preferences->boolValue(QString::fromLatin1(kFolioDirtyKey));

    // 4. The Folio file the working state belongs to. It was last saved when it was last written, as after
    // opening it: a Folio reopened at start-up is not one that was never saved. The working Folio comes from
    // "library.json" unless the Folio file is newer.
    const QString current = m_hooks.preferences->stringValue(QStringLiteral("vmv.currentFolioPath"));
    if (const QFileInfo file(current); !current.isEmpty() && file.isFile()) {
        setCurrentFolioURL(current);
        if (const QDateTime written = file.lastModified(); written.isValid())
            setLastSavedAt(Date::fromDateTime(written));
        facts.folioFile = readFolioRevision(current);
        facts.unsavedWork = m_folioDirty && (!m_photos->items().empty() || m_orders->hasCartItems());
        startFromNewerFolioFile(current, facts);
    }

    // A working copy that could not be read is kept aside, and its photos' files with it: this start leaves the
    // cache as it is, and later ones keep what the copy set aside names.
    // Since the cache was listed, only the Folio file opened above wrote there: files the Folio it gave names.
    if (!libraryExists || facts.workingCopyRead) removeUnnamedCacheFiles(cacheSweep);

    const std::optional<HeldSyncItems> heldBefore = loadHeldSyncItems();
    runMigrations();
    migrateLegacyMusicPath();
    migrateWelcomeSlides();
    seedStarterContent();
    if (heldBefore) {
        // Items moved between the held file and the settings file: both are written in the order that keeps each.
        queueSyncAdoption(
            SyncAdoptionWrites{m_catalogue->workingCopy(), *heldBefore, m_catalogue->heldSyncItems(), {}});
        saveQueue().drain();
    } else {
        saveGlobals();
    }
    tellShortenedAtStart();
    // Once "globals.json" holds them: the items settings made anew start from are no additions of the person's.
    recordSyncBaseAsideView(*m_catalogue->syncSnapshot());
    removeLibraryCopiesNothingNames();
    // What start-up changed (a migration's new palette, say) was no person's deletion; what is removed from here on is.
    m_catalogue->startRecordingDeletions();
    // Missing thumbnails are remade once the start is done with the cache: one remade beside the sweep could
    // lose its file to it.
    m_photos->healMissingThumbnails();
    QTimer::singleShot(0, this, &FolioDocument::giveLibraryFilesSyncableNamesOnce);
}

void FolioDocument::removeLibraryCopiesNothingNames() {
    // Before the settings sync runs: a file it receives is named by no record until the settings it came with land.
    const std::shared_ptr<const SyncPayload> held = m_catalogue->syncSnapshot();
    const QSet<QString> branding = libraryFileNames(held->settings, held->frames, LibraryFolder::branding);
    const QSet<QString> music = libraryFileNames(held->settings, held->frames, LibraryFolder::music);
    const int removed = removeUnnamedLibraryCopies([&](const QString& name, LibraryFolder folder) {
        return (folder == LibraryFolder::music ? music : branding).contains(name);
    });
    if (removed > 0)
        platform::logLine(
            QStringLiteral("Corvane: removed %1 replaced logos or songs that nothing names").arg(removed));
}

void FolioDocument::removeUnnamedCacheFiles(CacheSweep& cacheSweep) {
    // The working Folio names files in the cache folder (an opened Folio file brings its own copies), and so
    // may the working copies set aside because they did not read, which keep what was there when they were set aside.
    const QString& cache = cacheSweep.folder();
    QSet<QString> named;
    for (const QString& path : folio::folioAssetPaths(folioSnapshot()))
        if (platform::isInsideFolder(path, cache)) named.insert(QFileInfo(path).fileName());
    CopiesSetAside setAside;
    const QFileInfo library(platform::DataFolders::libraryFile());
    const QString asidePrefix = library.completeBaseName() + QStringLiteral(".unreadable-");
    for (const QFileInfo& copy : library.dir().entryInfoList(QDir::Files | QDir::Hidden))
        if (copy.fileName().startsWith(asidePrefix)) setAside.add(copy.filePath());
    const auto isNamed = [&](const QString& name) {
        return named.contains(name) || setAside.keeps(cache + QLatin1Char('/') + name);
    };
    if (const int removed = cacheSweep.removeUnnamedFiles(isNamed))
        platform::logLine(QStringLiteral("Corvane: removed %1 cached files that no photo names").arg(removed));
}

void FolioDocument::startFromNewerFolioFile(const QString& path, const folio::WorkingCopyFacts& facts) {
    const folio::StartChoice choice = folio::chooseStart(facts);
    if (choice.from == folio::StartFrom::workingCopy) return;
    const QString name = QFileInfo(path).fileName();
    if (choice.from == folio::StartFrom::ask &&
        platform::Prompter::instance().ask(folio::newerFolioFilePrompt(name)) != 0)
        return;
    // Read here, before the first window: what the person sees first is the newer Folio. A file that cannot be
    // read leaves the working copy (the reader logs why). Its photos are all kept, as an open keeps them.
    auto opened = readFolioPackage(path, PhotoLibrary::displayMaxPixels(m_catalogue->settings().displayMaxDimension));
    if (!opened) return;
    if (!opened->shortenedTexts.isEmpty())
        m_shortenedAtStart.append(
            shortenedTextsSentence(kWorkingFolio, opened->shortenedTexts, shortenedOwnersOf(opened->folio)));
    applyFolio(opened->folio);
    m_folioFileRevision = opened->folio.revision;
    // Past both: the working copy written now holds all the file holds.
    if (opened->folio.revision && opened->folio.revision->copyID == m_copyID)
        m_revision = std::max(m_revision, opened->folio.revision->number);
    ++m_revision;
    saveLibrary();
    setFolioDirty(false);
    m_startNote = folio::startNote(choice.why, name);
}

void FolioDocument::tellShortenedAtStart() {
    if (m_shortenedAtStart.isEmpty()) return;
    const QString told = std::exchange(m_shortenedAtStart, {}).join(QLatin1Char(' '));
    if (m_startNote)
        m_startNote->text += QLatin1Char(' ') + told;
    else
        m_startNote = folio::StartNote{QStringLiteral("Some text was shortened"), told};
}

void FolioDocument::applyLoadedGlobals(const Globals& globals) {
    AppSettings settings = globals.settings;
    for (const auto normalise : {cutAssetPaths, renameArtPanelCategory, cutRoomFilenames}) normalise(settings);
    std::vector<FrameStyle> frames = globals.frames.value_or(std::vector<FrameStyle>{});
    cleanFrames(frames);
    StudioCatalogue& catalogue = *m_catalogue;
    catalogue.setSettings(std::move(settings));
    catalogue.setFrames(std::move(frames));
    catalogue.setCustomLayouts(globals.customLayouts.value_or(std::vector<CustomLayout>{}));
}

std::optional<HeldSyncItems> FolioDocument::loadHeldSyncItems() {
    StudioCatalogue& catalogue = *m_catalogue;
    HeldSyncItems held;
    const QString path = heldSyncItemsFile();
    QString error;
    if (QFileInfo::exists(path)) {
        if (auto read = readStoreFile<HeldSyncItems>(path, error)) {
            held = std::move(*read);
        } else {
            setSyncBaseAside(QStringLiteral("syncHeld.json could not be read"));
            moveAsideUnreadable(path, error);
        }
    }
    // Rooms and mouldings whose files went missing since the last start are held back like those a sync
    // could not fetch, rather than dropped: the next sync fetches their files, and nothing reads them as
    // deleted meanwhile. Those whose files are here again return to the working settings.
    catalogue.setHeldSyncItems(std::move(held));
    SyncPayload view = *catalogue.syncSnapshot();
    HeldSyncItems stillHeld = holdMissing(view);
    if (stillHeld == catalogue.heldSyncItems() && view.frames == catalogue.frames() &&
        view.settings.roomScenes == catalogue.settings().roomScenes)
        return std::nullopt;
    HeldSyncItems before = catalogue.heldSyncItems();
    catalogue.setHeldSyncItems(std::move(stillHeld));
    catalogue.setSettings(std::move(view.settings));
    catalogue.setFrames(std::move(view.frames));
    return before;
}

void FolioDocument::applyFolio(const FolioData& folio) {
    PhotoLibrary& photos = *m_photos;
    OrderBook& orders = *m_orders;
    photos.cancelImports();
    // Every photo is kept, also one whose display copy is missing: it is shown as missing, and the next save
    // keeps it, with its original and everything decided about it. Every saved design is kept, whatever became
    // of its picture: the record holds the design itself, and the Designs pane draws a picture that is missing
    // again. (What is held here is what a Folio file's reader measured before it built the record.)
    FolioData held = folio::heldFolio(folio);
    photos.setItems(std::move(held.items));
    photos.setShuffledOrder(std::move(held.shuffledOrder));
    orders.setOrders(std::move(*held.orders));
    orders.setActiveOrderID(held.activeOrderID);
    orders.setCustomerNickname(std::move(*held.customerNickname));
    photos.setFolioTags(std::move(*held.folioTags));
    orders.setSavedDesigns(std::move(*held.savedDesigns));
}

}  // namespace corvane::store
