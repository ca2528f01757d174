// Library files kept under a name settings sync cannot upload: an earlier version stored imported files under
// the name they came with, and the hosted storage refuses some ("Oak%20Wood.jpg"). Each such file here is given
// a name it takes, and every stored name of it follows.
#include "store/StudioCatalogue.h"

#include "store/FolioDocument.h"

#include "store/core/LibraryFileNames.h"
#include "store/core/StoreRecords.h"

#include "platform/AtomicWrite.h"
#include "platform/BareName.h"
#include "platform/Log.h"
#include "platform/ObjectName.h"
#include "platform/SafeName.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <unistd.h>

namespace corvane::store {
namespace {

/// Puts the file `from` under the new name `to` as well, leaving `from` where it is: a link where the file system
/// makes one, else a copy that is whole on the disk before this returns, since the caller removes `from` once the
/// settings name `to`. The error text on failure.
std::expected<void, QString> placeBeside(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return platform::copyWithoutReplacing(from, to);
    (void)platform::syncFolderOf(to);
    return {};
}

}  // namespace

std::vector<QString> StudioCatalogue::giveLibraryFilesSyncableNames() {
    AppSettings settings = m_settings;
    std::vector<FrameStyle> frames = m_frames;
    const std::shared_ptr<const SyncPayload> view = syncSnapshot();
    std::map<std::pair<LibraryFolder, QString>, QString> renamed;
    std::vector<QString> replaced;
    forEachLibraryFileName(settings, frames, [&](QString& stored, LibraryFolder folder) {
        const auto old = platform::bareName(stored);
        if (!old || platform::isPlainObjectName(*old) || renamed.contains({folder, *old})) return;
        const QString path = libraryFolderPath(folder);
        const QString from = path + QLatin1Char('/') + *old;
        // A name whose file is not here is left to the computer that has the file: only it can send the file
        // under the new name, and the other computers fetch it from there.
        if (!QFileInfo(from).isFile()) return;
        QSet<QString> taken = libraryFileNames(view->settings, view->frames, folder);
        for (const auto& [key, name] : renamed)
            if (key.first == folder) taken.insert(name);
        const auto free =
            freeFileName(path, platform::safeNameOrUntitled(*old, platform::NameKind::withExtension), from, taken);
        if (!free) {
            platform::logLine(QStringLiteral("Corvane: failed to rename ") + *old +
                              QStringLiteral(": every numbered name is taken"));
            return;
        }
        const QString name = *free;
        const QString to = path + QLatin1Char('/') + name;
        if (!QFileInfo::exists(to))
            if (auto placed = placeBeside(from, to); !placed) {
                platform::logLine(QStringLiteral("Corvane: failed to rename ") + *old + QStringLiteral(": ") +
                                  placed.error());
                return;
            }
        renamed[{folder, *old}] = name;
        replaced.push_back(from);
    });
    if (renamed.empty()) return {};
    forEachLibraryFileName(settings, frames, [&](QString& stored, LibraryFolder folder) {
        if (const auto old = platform::bareName(stored))
            if (const auto it = renamed.find({folder, *old}); it != renamed.end()) stored = it->second;
    });
    if (frames != m_frames) setFrames(std::move(frames));
    setSettings(std::move(settings));
    return replaced;
}

void StudioCatalogue::giveLibraryFilesSyncableNamesNow() { (void)m_document.giveLibraryFilesSyncableNames(); }

}  // namespace corvane::store
