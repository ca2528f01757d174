#include "services/sync/CommonGround.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "store/StudioCatalogue.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"

#include <QFile>
#include <QFileInfo>

namespace corvane::services::sync {

using store::SyncPayload;

const ground::Base* baseOf(const CommonGround& ground) {
    if (const auto* base = std::get_if<ground::Base>(&ground)) return base;
    if (const auto* unsaved = std::get_if<ground::BaseUnsaved>(&ground)) return &unsaved->base;
    return nullptr;
}

CommonGroundKeeper::CommonGroundKeeper(store::StudioCatalogue& catalogue, platform::Preferences& prefs)
    : m_catalogue(catalogue),
      m_prefs(prefs),
      m_basePath(store::syncBaseFile()),
      m_standInPath(store::syncBaseStandInFile()),
      m_rowWritePath(platform::DataFolders::dataFile(QStringLiteral("syncRowWrite.json"))) {}

void CommonGroundKeeper::readBase() {
    if (m_ground) return;
    auto read = readSyncBase(m_basePath);
    if (read && *read) {
        m_ground = ground::Base{std::make_shared<const SyncPayload>(std::move((*read)->payload)), (*read)->forcedAt};
    } else if (read) {
        // The file went while the client ran: the merges go without a base.
        m_ground = ground::StandIn{};
    } else {
        // Taken as none, the base would make every item here read as added and every change as this computer's: it
        // goes aside as a lost settings file's would, behind the writes queued so far, and the next sync takes the
        // shared settings.
        m_ground = ground::BaseSetAside{};
        m_catalogue.queueAfterWrites([why = baseFileName() + QStringLiteral(" could not be read (") + read.error() +
                                            u')'] { store::setSyncBaseAside(why); });
    }
}

CommonGround CommonGroundKeeper::ground() {
    QMutexLocker lock(&m_mutex);
    readBase();
    return *m_ground;
}

std::shared_ptr<const SyncPayload> CommonGroundKeeper::base() {
    QMutexLocker lock(&m_mutex);
    readBase();
    const ground::Base* base = baseOf(*m_ground);
    return base ? base->copy : nullptr;
}

std::optional<Date> CommonGroundKeeper::forcedMark() {
    QMutexLocker lock(&m_mutex);
    readBase();
    const ground::Base* base = baseOf(*m_ground);
    return base ? base->forcedMark : std::nullopt;
}

std::optional<SyncPayload> CommonGroundKeeper::mergeBase() {
    QMutexLocker lock(&m_mutex);
    readBase();
    std::shared_ptr<const SyncPayload> view;
    if (const ground::Base* base = baseOf(*m_ground))
        view = base->copy;
    else if (const auto* standIn = std::get_if<ground::StandIn>(&*m_ground))
        view = standIn->ownSettings;
    else if (const auto* first = std::get_if<ground::FirstCopy>(&*m_ground))
        view = first->startedFrom;
    return view ? std::optional<SyncPayload>(*view) : std::nullopt;
}

std::shared_ptr<const SyncPayload> CommonGroundKeeper::firstCopyView() {
    QMutexLocker lock(&m_mutex);
    readBase();
    const auto* first = std::get_if<ground::FirstCopy>(&*m_ground);
    return first ? first->startedFrom : nullptr;
}

std::optional<ground::BaseSetAside> CommonGroundKeeper::setAside() {
    QMutexLocker lock(&m_mutex);
    readBase();
    const auto* aside = std::get_if<ground::BaseSetAside>(&*m_ground);
    return aside ? std::optional(*aside) : std::nullopt;
}

void CommonGroundKeeper::take(ground::Base base) {
    QMutexLocker lock(&m_mutex);
    m_ground = std::move(base);
}

void CommonGroundKeeper::readFromDisk(std::shared_ptr<const SyncPayload> ownSettings, bool neverSynced) {
    {
        // The base kept after its write failed describes the settings file still (a failed operation took nothing
        // into it since): read from the disk, an older base would make the values this computer took from the row
        // pass for its own edits, and the mark would make its own edits give way to the row.
        QMutexLocker lock(&m_mutex);
        if (m_unsaved) {
            m_ground = ground::BaseUnsaved{*m_unsaved};
            return;
        }
    }
    if (std::optional<store::SyncBaseAside> mark = store::readSyncBaseAside()) {
        QMutexLocker lock(&m_mutex);
        m_ground = ground::BaseSetAside{
            mark->startedFrom ? std::make_shared<const SyncPayload>(std::move(*mark->startedFrom)) : nullptr,
            mark->settingsMadeAnew, mark->rowDate};
        return;
    }
    if (QFileInfo::exists(m_basePath)) {
        // A stand-in left from before the base was written describes nothing any more.
        QFile::remove(m_standInPath);
        QMutexLocker lock(&m_mutex);
        m_standInToWrite.reset();
        m_ground.reset();
        return;
    }
    {
        // A first base that did not reach the disk leaves the stand-in, which serves again.
        QMutexLocker lock(&m_mutex);
        if (m_ground && (std::holds_alternative<ground::FirstCopy>(*m_ground) ||
                         std::holds_alternative<ground::StandIn>(*m_ground))) {
            const auto* first = std::get_if<ground::FirstCopy>(&*m_ground);
            const auto* standIn = std::get_if<ground::StandIn>(&*m_ground);
            if ((first && first->startedFrom) || (standIn && standIn->ownSettings)) return;
        }
    }
    CommonGround standIn;
    if (auto kept = readStandIn(m_standInPath); kept && *kept) {
        auto view = std::make_shared<const SyncPayload>(std::move((*kept)->payload));
        standIn = (*kept)->firstCopy ? CommonGround(ground::FirstCopy{std::move(view)})
                                     : CommonGround(ground::StandIn{std::move(view)});
    } else {
        // A computer that never synced started from these settings; one that lost its base has changed nothing
        // since. Without a change noted, this copy never met the row: its items are its own built-in and starter
        // ones.
        standIn =
            neverSynced ? CommonGround(ground::FirstCopy{ownSettings}) : CommonGround(ground::StandIn{ownSettings});
        if (const std::optional<QByteArray> bytes = standInBytes(*ownSettings, neverSynced)) {
            {
                QMutexLocker lock(&m_mutex);
                m_standInToWrite = *bytes;
            }
            m_catalogue.queueAfterWrites([keeper = shared_from_this()] { keeper->writeStandIn(); });
        }
    }
    QMutexLocker lock(&m_mutex);
    m_ground = std::move(standIn);
}

std::optional<QByteArray> CommonGroundKeeper::baseBytes(const ground::Base& base) {
    std::optional<QByteArray> bytes = syncBytes(*base.copy);
    return bytes ? std::optional(withForcedMark(*bytes, base.forcedMark)) : std::nullopt;
}

QString CommonGroundKeeper::baseFileName() const { return QFileInfo(m_basePath).fileName(); }

void CommonGroundKeeper::describeSettingsFile(const GroundWrite& write, store::AfterGlobalsWrites& after) const {
    if (write.baseBytes) after.files.emplace_back(baseFileName(), *write.baseBytes);
    if (write.localModifiedAt)
        after.preferences.emplace_back(QString::fromLatin1(store::kLocalChangeDateKey),
                                       formatRowDate(*write.localModifiedAt));
    after.preferenceStore = &m_prefs;
    after.rowDate = write.baseRowDate;
}

std::expected<void, platform::WriteError> CommonGroundKeeper::writeNow(const GroundWrite& write,
                                                                       const std::function<void(const char*)>& step) {
    if (write.baseBytes) {
        // One that cannot be written sets the base on disk aside, as it no longer describes the settings file. When it
        // was a row, while the row carries that date the next operation takes it back as the base.
        if (auto written = store::writeSyncBaseOrSetItAside(*write.baseBytes, write.baseRowDate); !written) {
            baseNotSaved();
            return std::unexpected(written.error());
        }
        if (step) step("base");
    }
    // A stand-in its first write did not leave on the disk goes before the date of a change made since: read again
    // at a start, the settings as they stand then would stand in, and that change would pass for common ground.
    if (!write.baseBytes) writeStandIn();
    if (write.localModifiedAt) {
        m_prefs.setValue(QString::fromLatin1(store::kLocalChangeDateKey), formatRowDate(*write.localModifiedAt));
        m_prefs.sync();
        if (step) step("date");
    }
    // The base describing that row write is on disk now: the record has done its part, unless a newer write
    // replaced it.
    if (write.rowWriteSpent) {
        const std::optional<RowWrite> kept = readRowWrite(m_rowWritePath);
        if (kept && kept->updatedAtMs == *write.rowWriteSpent) QFile::remove(m_rowWritePath);
    }
    if (write.baseBytes) baseLanded();
    return {};
}

void CommonGroundKeeper::writeStandIn() {
    std::optional<QByteArray> bytes;
    {
        QMutexLocker lock(&m_mutex);
        bytes = m_standInToWrite;
    }
    if (!bytes) return;
    if (auto written = writeSyncBase(m_standInPath, *bytes); !written)
        return platform::logLine(QStringLiteral("Corvane: keepStandInBase failed: ") + written.error().text);
    QMutexLocker lock(&m_mutex);
    if (m_standInToWrite == bytes) m_standInToWrite.reset();
}

void CommonGroundKeeper::baseLanded() {
    // A base on the disk describes the settings file again: a mark an earlier failure or a start left, and the
    // stand-in kept while there was none, describe nothing any more.
    store::clearSyncBaseAside();
    QFile::remove(m_standInPath);
    QMutexLocker lock(&m_mutex);
    m_unsaved.reset();
    m_standInToWrite.reset();
    if (m_ground)
        if (const auto* unsaved = std::get_if<ground::BaseUnsaved>(&*m_ground)) m_ground = unsaved->base;
}

void CommonGroundKeeper::baseNotSaved() {
    QMutexLocker lock(&m_mutex);
    // The base this run holds (the one that failed, or one taken since, which its own write follows) serves on.
    if (m_ground)
        if (const auto* base = std::get_if<ground::Base>(&*m_ground)) m_ground = ground::BaseUnsaved{*base};
    if (m_ground)
        if (const auto* unsaved = std::get_if<ground::BaseUnsaved>(&*m_ground)) m_unsaved = unsaved->base;
}

std::expected<void, platform::WriteError> CommonGroundKeeper::recordRowWrite(const RowWrite& write) {
    return writeRowWrite(m_rowWritePath, write);
}

std::optional<RowWrite> CommonGroundKeeper::recordedRowWrite() const { return readRowWrite(m_rowWritePath); }

std::optional<qint64> CommonGroundKeeper::localChangeDateOnDisk() const {
    return parseRowDate(m_prefs.stringValue(QString::fromLatin1(store::kLocalChangeDateKey)));
}

void CommonGroundKeeper::writeLocalChangeDateNow(qint64 ms) {
    m_prefs.setValue(QString::fromLatin1(store::kLocalChangeDateKey), formatRowDate(ms));
    m_prefs.sync();
}

std::optional<SyncPayload> CommonGroundKeeper::baseOnDisk() const {
    if (store::readSyncBaseAside()) return std::nullopt;
    auto read = readSyncBase(m_basePath);
    return read && *read ? std::optional<SyncPayload>(std::move((*read)->payload)) : std::nullopt;
}

}  // namespace corvane::services::sync
