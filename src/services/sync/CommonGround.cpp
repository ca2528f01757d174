#include "services/sync/CommonGround.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "store/StudioCatalogue.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"

#include <QFileInfo>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

/// A copy of the base that serves in `ground`, which holds one. Taken before the ground is replaced by it: the
/// variant would destroy the state it replaces before it copied from a reference into that state.
ground::Base servingBase(const CommonGround& ground) { return *baseOf(ground); }

/// The bytes of the stand-in `ground` still has to write; none in a state without one.
std::optional<QByteArray> standInToWrite(const CommonGround& ground) {
    if (const auto* over = std::get_if<ground::BaseOverStandIn>(&ground)) return over->standIn;
    if (const auto* unsaved = std::get_if<ground::BaseUnsaved>(&ground)) return unsaved->standIn;
    if (const auto* standIn = std::get_if<ground::StandIn>(&ground)) return standIn->toWrite;
    if (const auto* first = std::get_if<ground::FirstCopy>(&ground)) return first->toWrite;
    return std::nullopt;
}

/// `bytes` of a stand-in reached the disk: `ground` has them to write no more (unless it holds others by now).
void standInWritten(CommonGround& ground, const QByteArray& bytes) {
    const auto spent = [&bytes](std::optional<QByteArray>& toWrite) {
        if (toWrite == bytes) toWrite.reset();
    };
    if (const auto* over = std::get_if<ground::BaseOverStandIn>(&ground)) {
        if (over->standIn == bytes) ground = servingBase(ground);
    } else if (auto* unsaved = std::get_if<ground::BaseUnsaved>(&ground)) {
        spent(unsaved->standIn);
    } else if (auto* standIn = std::get_if<ground::StandIn>(&ground)) {
        spent(standIn->toWrite);
    } else if (auto* first = std::get_if<ground::FirstCopy>(&ground)) {
        spent(first->toWrite);
    }
}

}  // namespace

const ground::Base* baseOf(const CommonGround& ground) {
    if (const auto* base = std::get_if<ground::Base>(&ground)) return base;
    if (const auto* over = std::get_if<ground::BaseOverStandIn>(&ground)) return &over->base;
    if (const auto* unsaved = std::get_if<ground::BaseUnsaved>(&ground))
        return unsaved->taken ? &*unsaved->taken : &unsaved->base;
    return nullptr;
}

CommonGroundKeeper::CommonGroundKeeper(store::StudioCatalogue& catalogue, platform::Preferences& prefs)
    : m_catalogue(catalogue),
      m_prefs(prefs),
      m_basePath(store::syncBaseFile()),
      m_standInPath(store::syncBaseStandInFile()),
      m_rowWritePath(store::syncRowWriteFile()) {}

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

bool CommonGroundKeeper::take(ground::Base base, const std::atomic<bool>& operationFailed) {
    QMutexLocker lock(&m_mutex);
    // Decided under the lock that a failure takes as well: a base taken after its operation failed would describe
    // what the store gave back.
    if (operationFailed) return false;
    if (m_ground) {
        if (auto* unsaved = std::get_if<ground::BaseUnsaved>(&*m_ground)) {
            unsaved->taken = std::move(base);
            return true;
        }
        if (std::optional<QByteArray> standIn = standInToWrite(*m_ground)) {
            m_ground = ground::BaseOverStandIn{std::move(base), std::move(*standIn)};
            return true;
        }
    }
    m_ground = std::move(base);
    return true;
}

void CommonGroundKeeper::dropWhatDidNotLand(std::shared_ptr<const SyncPayload> ownSettings, bool neverSynced) {
    // Under the lock from the first read of the disk to the last change: a base taken or landed meanwhile on another
    // thread is never overwritten by what the disk held before it.
    QMutexLocker lock(&m_mutex);
    if (auto* unsaved = m_ground ? std::get_if<ground::BaseUnsaved>(&*m_ground) : nullptr) {
        // The base kept after its write failed describes the settings file still (a failed operation took nothing
        // into it since): read from the disk, an older base would make the values this computer took from the row
        // pass for its own edits, and the mark would make its own edits give way to the row.
        unsaved->taken.reset();
        return;
    }
    if (std::optional<store::SyncBaseAside> mark = store::readSyncBaseAside()) {
        m_ground = ground::BaseSetAside{
            mark->startedFrom ? std::make_shared<const SyncPayload>(std::move(*mark->startedFrom)) : nullptr,
            mark->settingsMadeAnew, mark->rowDate};
        return;
    }
    if (QFileInfo::exists(m_basePath)) {
        // A stand-in left from before the base was written describes nothing any more. The base is read on first
        // use.
        store::removeLastingly(m_standInPath);
        m_ground.reset();
        return;
    }
    // A first base that did not reach the disk leaves the stand-in, which serves again.
    const auto* first = m_ground ? std::get_if<ground::FirstCopy>(&*m_ground) : nullptr;
    const auto* standIn = m_ground ? std::get_if<ground::StandIn>(&*m_ground) : nullptr;
    if ((first && first->startedFrom) || (standIn && standIn->ownSettings)) return;
    if (auto kept = readStandIn(m_standInPath); kept && *kept) {
        auto view = std::make_shared<const SyncPayload>(std::move((*kept)->payload));
        if ((*kept)->firstCopy)
            m_ground = ground::FirstCopy{std::move(view), std::nullopt};
        else
            m_ground = ground::StandIn{std::move(view), std::nullopt};
        return;
    }
    // A computer that never synced started from these settings; one that lost its base has changed nothing
    // since. Without a change noted, this copy never met the row: its items are its own built-in and starter
    // ones.
    const std::optional<QByteArray> bytes = standInBytes(*ownSettings, neverSynced);
    if (neverSynced)
        m_ground = ground::FirstCopy{ownSettings, bytes};
    else
        m_ground = ground::StandIn{ownSettings, bytes};
    lock.unlock();
    if (bytes) m_catalogue.queueAfterWrites([keeper = shared_from_this()] { (void)keeper->writeStandIn(); });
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

std::expected<void, store::SyncWriteFailure> CommonGroundKeeper::writeNow(
    const GroundWrite& write, const std::function<void(const char*)>& step) {
    if (write.baseBytes) {
        // One that cannot be written sets the base on disk aside, as it no longer describes the settings file. When it
        // was a row, while the row carries that date the next operation takes it back as the base.
        if (auto written = store::writeSyncBaseOrSetItAside(*write.baseBytes, write.baseRowDate); !written)
            return std::unexpected(store::SyncWriteFailure{baseFileName(), written.error()});
        // What the base replaces goes at once: a mark left beside it would hide it from a start. Where a removal
        // fails, what follows it in the order (the change date, the spent record) stays as it was, and the next
        // write tries again: a start that finds the mark sets the base aside and keeps what differs.
        if (auto removed = store::removeWhatALandedBaseReplaces(); !removed)
            return std::unexpected(store::SyncWriteFailure{removed.error().file, removed.error().reason});
        baseLanded();
        if (step) step("base");
    } else if (auto written = writeStandIn(); !written) {
        // A stand-in its first write did not leave on the disk goes before the date of a change made since: read again
        // at a start, the settings as they stand then would stand in, and that change would pass for common ground.
        return std::unexpected(store::SyncWriteFailure{QFileInfo(m_standInPath).fileName(), written.error()});
    }
    if (write.localModifiedAt) {
        m_prefs.setValue(QString::fromLatin1(store::kLocalChangeDateKey), formatRowDate(*write.localModifiedAt));
        m_prefs.sync();
        if (step) step("date");
    }
    // The base describing that row write is on disk now: the record has done its part, unless a newer write
    // replaced it.
    if (write.rowWriteSpent) {
        const std::optional<RowWrite> kept = readRowWrite(m_rowWritePath);
        if (kept && kept->updatedAtMs == *write.rowWriteSpent) store::removeLastingly(m_rowWritePath);
    }
    return {};
}

std::expected<void, platform::WriteError> CommonGroundKeeper::writeStandIn() {
    std::optional<QByteArray> bytes;
    {
        QMutexLocker lock(&m_mutex);
        if (m_ground) bytes = standInToWrite(*m_ground);
    }
    if (!bytes) return {};
    if (auto written = writeSyncBase(m_standInPath, *bytes); !written) {
        platform::logLine(QStringLiteral("Corvane: keepStandInBase failed: ") + written.error().text);
        return written;
    }
    QMutexLocker lock(&m_mutex);
    if (m_ground) standInWritten(*m_ground, *bytes);
    return {};
}

void CommonGroundKeeper::baseLanded() {
    // A base on the disk describes the settings file again: what it replaced on the disk is gone (its writer removed
    // it), and a base kept after an earlier failure serves no more.
    QMutexLocker lock(&m_mutex);
    if (!m_ground) return;
    if (std::holds_alternative<ground::BaseUnsaved>(*m_ground) ||
        std::holds_alternative<ground::BaseOverStandIn>(*m_ground))
        m_ground = servingBase(*m_ground);
    else if (auto* standIn = std::get_if<ground::StandIn>(&*m_ground))
        standIn->toWrite.reset();
    else if (auto* first = std::get_if<ground::FirstCopy>(&*m_ground))
        first->toWrite.reset();
}

void CommonGroundKeeper::operationFailed(std::atomic<bool>& failed, bool baseNotSaved) {
    QMutexLocker lock(&m_mutex);
    failed = true;
    if (!baseNotSaved || !m_ground) return;
    // The base this run holds (the one that failed, or one taken since, which its own write follows) serves on,
    // and is what a failed operation falls back to.
    if (const auto* base = std::get_if<ground::Base>(&*m_ground)) {
        m_ground = ground::BaseUnsaved{*base, std::nullopt, std::nullopt};
    } else if (const auto* over = std::get_if<ground::BaseOverStandIn>(&*m_ground)) {
        m_ground = ground::BaseUnsaved{over->base, std::nullopt, over->standIn};
    } else if (auto* unsaved = std::get_if<ground::BaseUnsaved>(&*m_ground); unsaved && unsaved->taken) {
        unsaved->base = *unsaved->taken;
        unsaved->taken.reset();
    }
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

}  // namespace corvane::services::sync
