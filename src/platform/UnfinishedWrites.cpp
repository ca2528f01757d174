#include "platform/UnfinishedWrites.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace corvane::platform {

/// This process's journal: the open, locked file and the notes not yet ended.
struct UnfinishedWrite::Journal {
    QString path;
    int fd = -1;
    std::mutex mutex;
    std::set<quint64> open;
    quint64 next = 1;

    ~Journal() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

QByteArray fsName(const QString& path) { return QFile::encodeName(path); }

std::mutex g_journalMutex;
std::shared_ptr<UnfinishedWrite::Journal> g_journal;  ///< this process's, for the data folder it was made in

/// Makes this process's journal in `folder` and locks it. It gets its name only once locked, so that no start
/// takes it for a dead process's.
std::shared_ptr<UnfinishedWrite::Journal> makeJournal(const QString& folder) {
    auto created = createTemporaryBeside(folder + QStringLiteral("/journal"), 0600);
    if (!created) {
        logLine(QStringLiteral("Corvane: unfinished writes cannot be noted: ") + systemErrorText(created.error()));
        return nullptr;
    }
    auto journal = std::make_shared<UnfinishedWrite::Journal>();
    journal->fd = created->fd;
    journal->path = folder + u'/' + QUuid::createUuid().toString(QUuid::Id128).left(16) + QStringLiteral(".journal");
    const int flags = ::fcntl(journal->fd, F_GETFL);
    int error = ::flock(journal->fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(journal->fd, F_SETFL, flags | O_APPEND) == 0
                    ? 0
                    : errno;
    if (error == 0)
        if (auto named = renameLastingly(created->path, journal->path); !named) error = named.error();
    if (error != 0) {
        ::unlink(fsName(created->path).constData());
        logLine(QStringLiteral("Corvane: unfinished writes cannot be noted: ") + systemErrorText(error));
        return nullptr;
    }
    return journal;
}

/// The journal of this process for the data folder of now, made on first use.
std::shared_ptr<UnfinishedWrite::Journal> currentJournal() {
    const QString folder = unfinishedWritesFolder();
    const std::lock_guard lock(g_journalMutex);
    if (!g_journal || QFileInfo(g_journal->path).path() != folder) {
        // The folder's own name lasts as the journal's does.
        if (QDir().mkpath(folder)) static_cast<void>(syncFolderOf(folder));
        g_journal = makeJournal(folder);
    }
    return g_journal;
}

QByteArray lineOf(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'; }

}  // namespace

QString unfinishedWritesFolder() { return DataFolders::dataFile(QStringLiteral("unfinishedWrites")); }

UnfinishedWrite UnfinishedWrite::begin(const QStringList& folders, const QStringList& files) {
    UnfinishedWrite write;
    write.m_token = writeToken();
    std::shared_ptr<Journal> journal = currentJournal();
    if (!journal) return write;
    const std::lock_guard lock(journal->mutex);
    const quint64 id = journal->next++;
    const QJsonObject note{{QStringLiteral("note"), QString::number(id)},
                           {QStringLiteral("token"), write.m_token},
                           {QStringLiteral("folders"), QJsonArray::fromStringList(folders)},
                           {QStringLiteral("files"), QJsonArray::fromStringList(files)}};
    int error = writeAll(journal->fd, lineOf(note));
    if (error == 0 && ::fdatasync(journal->fd) != 0 && errno != EINVAL) error = errno;
    if (error != 0) {
        logLine(QStringLiteral("Corvane: an unfinished write could not be noted: ") + systemErrorText(error));
        return write;
    }
    journal->open.insert(id);
    write.m_journal = std::move(journal);
    write.m_id = id;
    return write;
}

UnfinishedWrite::UnfinishedWrite(UnfinishedWrite&& other) noexcept
    : m_journal(std::move(other.m_journal)), m_id(std::exchange(other.m_id, 0)), m_token(std::move(other.m_token)) {}

UnfinishedWrite& UnfinishedWrite::operator=(UnfinishedWrite&& other) noexcept {
    if (this != &other) {
        end();
        m_journal = std::move(other.m_journal);
        m_id = std::exchange(other.m_id, 0);
        m_token = std::move(other.m_token);
    }
    return *this;
}

UnfinishedWrite::~UnfinishedWrite() { end(); }

void UnfinishedWrite::end() {
    const std::shared_ptr<Journal> journal = std::exchange(m_journal, nullptr);
    if (!journal) return;
    const std::lock_guard lock(journal->mutex);
    journal->open.erase(m_id);
    if (journal->fd < 0) return;
    // Nothing under way: the journal is emptied rather than grown; otherwise the end is told after the note.
    if (journal->open.empty())
        static_cast<void>(::ftruncate(journal->fd, 0));
    else
        writeAll(journal->fd, lineOf(QJsonObject{{QStringLiteral("end"), QString::number(m_id)}}));
}

namespace {

/// One note of a journal read back.
struct ReadNote {
    QString token;
    QStringList folders;
    QStringList files;
    QByteArray line;  ///< as it was written, to be kept
};

/// The notes of `bytes` that were never ended. A line cut by the kill, or one that does not read, is passed over:
/// a write goes on only once its note is whole on the disk.
std::map<QString, ReadNote> unendedNotes(const QByteArray& bytes) {
    std::map<QString, ReadNote> notes;
    for (const QByteArray& line : bytes.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.contains(QStringLiteral("end"))) {
            notes.erase(object.value(QStringLiteral("end")).toString());
        } else if (const QString id = object.value(QStringLiteral("note")).toString(); !id.isEmpty()) {
            const auto list = [&object](const char* key) {
                QStringList values;
                for (const QJsonValue& value : object.value(QLatin1String(key)).toArray())
                    if (const QString text = value.toString(); !text.isEmpty()) values << text;
                return values;
            };
            notes[id] =
                ReadNote{object.value(QStringLiteral("token")).toString(), list("folders"), list("files"), line + '\n'};
        }
    }
    return notes;
}

/// Removes the regular file `path` (never through a link): false when it is there and stays.
bool removeFile(const QString& path, int& removed) {
    struct stat status {};
    if (::lstat(fsName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
    if (::unlink(fsName(path).constData()) != 0) return errno == ENOENT;
    ++removed;
    return true;
}

/// Removes what `note` names; `changed` gets each folder a file went from. False when something stays.
bool clearNote(const ReadNote& note, int& removed, QStringList& changed) {
    bool cleared = true;
    for (const QString& path : note.files) {
        const int before = removed;
        cleared = removeFile(path, removed) && cleared;
        if (removed != before) changed << QFileInfo(path).path();
    }
    for (const QString& folder : note.folders) {
        const QDir dir(folder);
        const int before = removed;
        // A folder that is gone (or never made) holds nothing of the write.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
            if (isTemporaryNameOf(name, note.token)) cleared = removeFile(dir.filePath(name), removed) && cleared;
        if (removed != before) changed << folder;
    }
    return cleared;
}

/// Clears the journal `path` unless its process lives (holds its lock). Gives how many files went.
int clearJournal(const QString& path) {
    const int fd = ::open(fsName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 0;
    }
    QFile file;
    QByteArray bytes;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) bytes = file.readAll();
    file.close();
    int removed = 0;
    QStringList changed;
    QByteArray kept;
    for (const auto& [id, note] : unendedNotes(bytes))
        if (!clearNote(note, removed, changed)) kept += note.line;
    // The removals outlast a power cut before the notes that name them go.
    changed.removeDuplicates();
    for (const QString& folder : std::as_const(changed)) static_cast<void>(syncFolderOf(folder + u'/'));
    if (!kept.isEmpty()) {
        if (auto written = writeWholeFile(path, kept); !written)
            logLine(QStringLiteral("Corvane: ") + written.error().text);
    } else if (auto gone = removeLastingly(path); !gone && gone.error() != ENOENT) {
        logLine(QStringLiteral("Corvane: could not remove %1: %2").arg(path, systemErrorText(gone.error())));
    }
    ::close(fd);
    return removed;
}

}  // namespace

int clearUnfinishedWrites() {
    static const QRegularExpression journalName(QStringLiteral("^[0-9A-Za-z]{16}\\.journal$"));
    const QDir folder(unfinishedWritesFolder());
    int removed = 0;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (journalName.match(name).hasMatch()) removed += clearJournal(folder.filePath(name));
    return removed;
}

void abandonUnfinishedWritesForTesting() {
    const std::lock_guard lock(g_journalMutex);
    if (!g_journal) return;
    const std::lock_guard journalLock(g_journal->mutex);
    ::close(std::exchange(g_journal->fd, -1));
    g_journal.reset();
}

}  // namespace corvane::platform
