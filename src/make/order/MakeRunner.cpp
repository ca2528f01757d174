#include "make/order/MakeRunner.h"

#include "jobs/Job.h"
#include "model/JsonFwd.h"
#include "platform/AtomicWrite.h"
#include "platform/BareName.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/SafeName.h"
#include "platform/Text.h"
#include "platform/UnfinishedWrites.h"
#include "store/photos/OrderFolderMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace corvane::make::MakeRunner {

namespace {

/// Bytes handed to the kernel per call: large enough that the copy runs at the disk's pace, small enough
/// that a cancel is seen within a moment.
constexpr size_t kRunnerCopyChunk = 32u << 20;

/// Full disks and read-only destinations fail every later file too: the run stops at the first.
bool runnerStopsTheRun(int error) { return error == ENOSPC || error == EDQUOT || error == EROFS || error == EFBIG; }

/// Closes a descriptor when it goes out of scope.
class RunnerFd {
public:
    explicit RunnerFd(int fd) : m_fd(fd) {}
    ~RunnerFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RunnerFd(const RunnerFd&) = delete;
    RunnerFd& operator=(const RunnerFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

/// Copies every byte of `in` to `out`: copy_file_range where source and target allow it, else read and write.
int runnerCopyBytes(int in, int out, const std::function<bool()>& canceled) {
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        if (canceled && canceled()) return ECANCELED;
        if (kernelCopy) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kRunnerCopyChunk, 0);
            if (n > 0) continue;
            if (n == 0) return 0;
            if (errno == EINTR) continue;
            // Not offered between these two files (another file system on an old kernel, a special file):
            // the plain loop carries on from where the kernel stopped, the offsets being shared.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
                return errno;
            kernelCopy = false;
            buffer.resize(1u << 20);
        }
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

void runnerAddOnce(QStringList& list, QSet<QString>& seen, const QString& name) {
    if (!seen.contains(name)) {
        seen.insert(name);
        list.append(name);
    }
}

/// What is at `path` itself, a link not followed: its type bits, or 0 when nothing can be seen there.
mode_t runnerEntryType(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

/// Makes `folder` (whose parent exists) unless a real folder is there. A link in its place, to a folder or
/// not, is refused: what is copied "into" it would land wherever it leads.
FileCopyOutcome runnerMakeFolder(const QString& folder) {
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return {};
    const int error = errno;
    if (error == EEXIST) {
        const mode_t type = runnerEntryType(folder);
        if (type == S_IFDIR) return {};
        if (type == S_IFLNK)
            return {ELOOP, QStringLiteral("“%1” is a link to another place; nothing was copied through it")
                               .arg(platform::isolated(QFileInfo(folder).fileName()))};
        return {ENOTDIR, platform::systemErrorText(ENOTDIR)};
    }
    return {error, platform::systemErrorText(error)};
}

/// Makes the order folder itself: its parent with any missing folders above it, then the folder with one
/// mkdir, so that a link planted under the order folder's name is refused, never followed.
std::expected<void, CopyError> runnerMakeOrderFolder(const QString& destination) {
    const QString shown = platform::isolated(QDir::toNativeSeparators(destination));
    const QString parent = QFileInfo(destination).path();
    if (!QDir().mkpath(parent) || !QFileInfo(parent).isDir())
        return std::unexpected(CopyError{QStringLiteral("The folder “%1” could not be created.").arg(shown)});
    const FileCopyOutcome made = runnerMakeFolder(destination);
    if (made.error == ELOOP)
        return std::unexpected(CopyError{
            QStringLiteral("The folder “%1” is a link to another place, so the order was not made there. Remove "
                           "the link, or change the folder name.")
                .arg(shown)});
    if (made.error != 0)
        return std::unexpected(CopyError{QStringLiteral("The folder “%1” could not be created.").arg(shown)});
    return {};
}

/// Whose an existing entry of an order folder's name is, for a run of `owner`.
enum class RunnerClaim { free, own, unmarked, another };
RunnerClaim runnerClaimOf(const QString& path, const OrderFolderOwner& owner) {
    const mode_t type = runnerEntryType(path);
    if (type == 0) return RunnerClaim::free;
    if (type != S_IFDIR || !hasOrderFolderMark(path)) return RunnerClaim::unmarked;
    return orderFolderOwner(path) == owner ? RunnerClaim::own : RunnerClaim::another;
}

/// Ascending by character code, so upper case comes before lower case.
void runnerSortByCode(QStringList& names) { std::sort(names.begin(), names.end()); }

}  // namespace

bool isPlainFileName(const QString& name) {
    // Usable as a bare name, and already one: nothing of a path around it.
    const std::optional<QString> bare = platform::bareName(name);
    return bare && *bare == name;
}

std::optional<QString> originalsFolder(const std::vector<ImageItem>& photos) {
    for (const ImageItem& photo : photos) {
        if (photo.originalPath.isEmpty() || photo.originalPath.contains(QChar(u'\0'))) continue;
        const QFileInfo original(photo.originalPath);
        if (original.exists()) return original.absolutePath();
    }
    return std::nullopt;
}

int countExistingFiles(const QStringList& names, const QString& folder) {
    int found = 0;
    for (const QString& name : names)
        if (isPlainFileName(name) && QFileInfo::exists(folder + QLatin1Char('/') + name)) ++found;
    return found;
}

std::expected<QString, CopyError> orderFolderFor(const QString& parent, const QString& name,
                                                 const OrderFolderOwner& owner) {
    const auto free =
        platform::firstFreeName(name, platform::NameKind::withoutExtension, [&](const QString& candidate) {
            const RunnerClaim claim = runnerClaimOf(parent + QLatin1Char('/') + candidate, owner);
            // Under its own name, a folder no run made is taken as before (a link or a file there is refused when
            // the run makes the folder); a numbered one is left to whoever made it.
            return claim == RunnerClaim::free || claim == RunnerClaim::own ||
                   (claim == RunnerClaim::unmarked && candidate == name);
        });
    if (free) return parent + QLatin1Char('/') + *free;
    return std::unexpected(
        CopyError{QStringLiteral("Other orders already have the folders “%1” to “%1 %2”.")
                      .arg(platform::isolated(QDir::toNativeSeparators(parent + QLatin1Char('/') + name)),
                           QString::number(platform::kHighestNameNumber))});
}

QString tagSubfolderKey(const QUuid& tagID) { return QStringLiteral("tag:") + json::uuidText(tagID); }

CopyPlan planCopies(const CopyRequest& request) {
    CopyPlan plan;
    QSet<QString> refusedSeen;
    const auto add = [&](const ImageItem& photo, const QString& folder) {
        if (!isPlainFileName(photo.filename)) {
            runnerAddOnce(plan.refused, refusedSeen, photo.filename);
            return;
        }
        plan.copies.push_back({photo.filename, folder});
    };
    const QSet<QString> keys(request.subfolderKeys.begin(), request.subfolderKeys.end());
    if (request.copyOrdered)
        for (const ImageItem& photo : request.photos)
            if (request.orderedIDs.contains(photo.id)) add(photo, {});
    const std::pair<const char*, Decision> decisions[] = {
        {"yes", Decision::yes}, {"no", Decision::no}, {"maybe", Decision::maybe}};
    for (const auto& [key, decision] : decisions) {
        if (!keys.contains(QLatin1String(key))) continue;
        const QString folder = decision == Decision::yes  ? QStringLiteral("Yes")
                               : decision == Decision::no ? QStringLiteral("No")
                                                          : QStringLiteral("Maybe");
        for (const ImageItem& photo : request.photos)
            if (photo.decision == decision) add(photo, folder);
    }
    if (keys.contains(QStringLiteral("favourite")))
        for (const ImageItem& photo : request.photos)
            if (photo.isFavorite) add(photo, QStringLiteral("Favourites"));
    for (const TagDef& tag : request.tags) {
        if (!keys.contains(tagSubfolderKey(tag.id))) continue;
        const QString folder = platform::safeNameOrUntitled(tag.name, platform::NameKind::withoutExtension);
        for (const ImageItem& photo : request.photos)
            if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag.id) != photo.tagIDs.end()) add(photo, folder);
    }
    runnerSortByCode(plan.refused);
    return plan;
}

std::expected<platform::WholeFile, FileCopyOutcome> stageCopy(const QString& source, const QString& target,
                                                              const std::function<bool()>& canceled,
                                                              const QString& token) {
    const auto failed = [](int error) {
        return std::unexpected(FileCopyOutcome{error, platform::systemErrorText(error)});
    };
    const auto notAFile = [&failed](const struct stat& status) {
        return failed(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    };
    // Only a regular file is opened: opening a pipe waits for a writer that may never come, out of reach of
    // a cancel. It is opened without waiting all the same, in case one took the file's place meanwhile.
    const QByteArray sourceName = QFile::encodeName(source);
    struct stat sourceStat {};
    if (::stat(sourceName.constData(), &sourceStat) != 0) return failed(errno);
    if (!S_ISREG(sourceStat.st_mode)) return notAFile(sourceStat);
    RunnerFd in(::open(sourceName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) return failed(errno);
    if (::fstat(in.get(), &sourceStat) != 0) return failed(errno);
    if (!S_ISREG(sourceStat.st_mode)) return notAFile(sourceStat);
    if (::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK) != 0) return failed(errno);

    auto out = platform::WholeFile::start(target, 0600, token);
    if (!out) return failed(out.error());
    int error = runnerCopyBytes(in.get(), out->descriptor(), canceled);
    if (error == 0 && ::fchmod(out->descriptor(), sourceStat.st_mode & 0777) != 0) error = errno;
    if (error == 0) {
        const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
        ::futimens(out->descriptor(), times);  // a time that cannot be kept is no reason to fail the copy
    }
    // The bytes reach the disk with the one flush of the whole run.
    if (error == 0) error = out->finish(platform::WholeFile::Flush::byFileSystem);
    if (error == ECANCELED) return std::unexpected(FileCopyOutcome{ECANCELED, {}});
    if (error != 0) return failed(error);
    return std::move(*out);
}

namespace {

/// A copy of the run waiting for the run's one flush, and the name it is copied for.
struct StagedCopy {
    platform::WholeFile file;
    QString fileName;
};

/// Tells the copy of `fileName` as failed for `reason`: logged, and listed in `result`.
void runnerFail(Result& result, const QString& fileName, const QString& reason) {
    platform::logLine(QStringLiteral("Corvane: Make copy failed for ") + fileName + QStringLiteral(": ") + reason);
    result.failed.push_back({fileName, reason});
}

/// Puts the run's copies in their places once they are on the disk: one flush of the file system they are on, then
/// each takes its name, then each folder that named one is synced. What could not be flushed or named is failed
/// (and logged), and so is each copy named in a folder that would not sync: its name may not outlast a power cut.
/// Gives how many took their names lastingly. A flush that fails stops the run, with nothing named.
int placeStagedCopies(std::vector<StagedCopy>& staged, Result& result) {
    if (staged.empty()) return 0;
    const auto fail = [&result](const QString& fileName, int error) {
        const QString reason = platform::systemErrorText(error);
        runnerFail(result, fileName, reason);
        return reason;
    };
    QStringList folders;
    for (const StagedCopy& copy : staged)
        if (const QString folder = QFileInfo(copy.file.target()).path(); !folders.contains(folder)) folders << folder;
    if (auto flushed = platform::syncFileSystemsOf(folders); !flushed) {
        for (const StagedCopy& copy : staged) result.stoppedBy = fail(copy.fileName, flushed.error());
        staged.clear();
        return 0;
    }
    int placed = 0;
    QHash<QString, QStringList> named;  ///< folder → the files named in it, in run order
    for (StagedCopy& copy : staged) {
        if (const int error = copy.file.placeOver(); error != 0) {
            fail(copy.fileName, error);
            continue;
        }
        ++placed;
        named[QFileInfo(copy.file.target()).path()] << copy.fileName;
    }
    staged.clear();
    // In run order, so that the failures are listed as the copies were.
    for (const QString& folder : std::as_const(folders)) {
        if (!named.contains(folder)) continue;
        if (auto synced = platform::syncFolderOf(folder + QLatin1Char('/')); !synced) {
            platform::logLine(QStringLiteral("Corvane: Make could not sync the folder ") + folder +
                              QStringLiteral(": ") + synced.error());
            for (const QString& fileName : std::as_const(named[folder])) runnerFail(result, fileName, synced.error());
            placed -= int(named[folder].size());
        }
    }
    return placed;
}

}  // namespace

std::expected<Result, CopyError> copyOrderedImages(const CopyRequest& request, jobs::Job* job) {
    if (auto made = runnerMakeOrderFolder(request.destination); !made) return std::unexpected(made.error());
    // Marked before anything is copied, so that even a cancelled run's copies are never imported again with
    // the folder around them. A folder made again keeps (renews) its mark.
    if (auto marked = markOrderFolder(request.destination, request.owner); !marked)
        platform::logLine(QStringLiteral("Corvane: Make mark failed for ") + request.destination +
                          QStringLiteral(": ") + marked.error());
    Result result;
    result.destination = request.destination;
    const CopyPlan plan = planCopies(request);
    result.refused = plan.refused;
    QSet<QString> missingSeen;
    const auto canceled = [job] { return job && job->isCanceled(); };
    if (job) job->setRange(0, int(plan.copies.size()));
    // An order folder is the person's: no start clears it, so what a run of this order that was killed left there
    // under a temporary name goes now (never through a link in a folder's place).
    QHash<QString, QSet<QString>> planned;
    for (const PlannedCopy& copy : plan.copies)
        planned[copy.folder.isEmpty() ? request.destination : request.destination + QLatin1Char('/') + copy.folder]
            .insert(copy.fileName);
    for (auto folder = planned.constBegin(); folder != planned.constEnd(); ++folder)
        if (runnerEntryType(folder.key()) == S_IFDIR) platform::removeLeftoversOf(folder.key(), folder.value());
    // Should this run be killed, the next start removes its copies waiting for their names, known by its token:
    // one note for the whole run, before its first copy. It ends after the copies are named or gone.
    const platform::UnfinishedWrite unfinished =
        planned.isEmpty() ? platform::UnfinishedWrite() : platform::UnfinishedWrite::begin(planned.keys());
    std::vector<StagedCopy> staged;
    int step = 0;
    for (const PlannedCopy& copy : plan.copies) {
        if (canceled()) {
            result.cancelled = true;
            break;
        }
        if (job) {
            job->setValue(step);
            job->setStatus(copy.fileName);
        }
        ++step;
        const QString source = request.sourceFolder + QLatin1Char('/') + copy.fileName;
        // A folder, a pipe or a device of the photo's name is no original: it is not found.
        if (!platform::isRegularFile(source)) {
            runnerAddOnce(result.missing, missingSeen, copy.fileName);
            continue;
        }
        const QString folder =
            copy.folder.isEmpty() ? request.destination : request.destination + QLatin1Char('/') + copy.folder;
        // Folder names are made safe before they get here; this keeps a mistake from writing elsewhere.
        if (!copy.folder.isEmpty() && !platform::isInsideFolder(folder, request.destination)) continue;
        FileCopyOutcome outcome = copy.folder.isEmpty() ? FileCopyOutcome{} : runnerMakeFolder(folder);
        if (outcome.error == 0) {
            auto copied = stageCopy(source, folder + QLatin1Char('/') + copy.fileName, canceled, unfinished.token());
            if (copied)
                staged.push_back({std::move(*copied), copy.fileName});
            else
                outcome = copied.error();
        }
        if (outcome.error == ECANCELED) {
            result.cancelled = true;
            break;
        }
        if (outcome.error != 0) {
            runnerFail(result, copy.fileName, outcome.reason);
            if (runnerStopsTheRun(outcome.error)) {
                result.stoppedBy = outcome.reason;
                break;
            }
            continue;
        }
    }
    if (job) job->setValue(step);
    // Done only once what it copied is on the disk, whichever way the run ended.
    result.copied = placeStagedCopies(staged, result);
    runnerSortByCode(result.missing);
    return result;
}

}  // namespace corvane::make::MakeRunner
