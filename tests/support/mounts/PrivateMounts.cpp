#include "support/mounts/PrivateMounts.h"

#include <QFile>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace corvane::test {
namespace {

/// How much more than asked a filled disk may have free: what another program gave back meanwhile.
constexpr qint64 kFillSlack = 64 * 1024;

std::string reasonOf(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool wrote = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return wrote;
}

/// This thread's capabilities: the effective set made the permitted one (`raised`) or emptied.
bool setEffectiveCapabilities(bool raised) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (auto& set : data) set.effective = raised ? set.permitted : 0;
    return ::syscall(SYS_capset, &header, data) == 0;
}

/// Keeps mounts made from now on to this process (no propagation to the namespace it came from).
std::string makeMountsPrivate() {
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return reasonOf("making the mounts private");
    return {};
}

/// A user namespace of the process's own, in which it is itself (same user and group) and may mount; its
/// powers are put away until a mount needs them, so that everything else sees the files as this user does.
std::string enterUserNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return reasonOf("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1"))
        return reasonOf("mapping the user into its namespace");
    if (std::string refused = makeMountsPrivate(); !refused.empty()) return refused;
    if (!setEffectiveCapabilities(false)) return reasonOf("putting the namespace's powers away");
    return {};
}

struct PrivateMounts {
    std::string refusal;         ///< why no private mount namespace could be had; empty when it was
    bool userNamespace = false;  ///< mounting needs the powers put away
};

PrivateMounts enterPrivateMounts() {
    PrivateMounts result;
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) == 0) {
            result.refusal = makeMountsPrivate();
            return result;
        }
        result.refusal = reasonOf("unshare(CLONE_NEWNS)");
    }
    std::string refused = enterUserNamespace();
    if (refused.empty()) {
        result = PrivateMounts{{}, true};
    } else {
        result.refusal += (result.refusal.empty() ? "" : "; then ") + refused;
    }
    return result;
}

/// Entered before main(), while this is the process's only thread.
const PrivateMounts g_mounts = enterPrivateMounts();

/// Runs `mountCall` with the powers it needs; the errno-based reason when it fails.
template <class Call>
std::string withMountPowers(const char* what, Call mountCall) {
    if (!g_mounts.refusal.empty()) return g_mounts.refusal;
    if (g_mounts.userNamespace && !setEffectiveCapabilities(true)) return reasonOf("taking the powers to mount");
    const bool done = mountCall() == 0;
    const std::string reason = done ? std::string() : reasonOf(what);
    if (g_mounts.userNamespace) setEffectiveCapabilities(false);
    return reason;
}

}  // namespace

const std::string& privateMountsRefusal() { return g_mounts.refusal; }

std::string mountSmallDisk(const QString& folder, qint64 bytes) {
    const QByteArray path = QFile::encodeName(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return withMountPowers("mounting a tmpfs", [&] {
        return ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str());
    });
}

std::string bindReadOnly(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // A bind mount takes the flags of the mount it copies: made read-only by remounting it.
    std::string refused = withMountPowers(
        "binding the folder", [&] { return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr); });
    if (!refused.empty()) return refused;
    refused = withMountPowers("making the folder read-only", [&] {
        return ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    });
    if (!refused.empty()) (void)unmountFolder(folder);
    return refused;
}

std::string unmountFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    return withMountPowers("unmounting", [&] { return ::umount2(path.constData(), MNT_DETACH); });
}

std::string fillLeaving(const QString& filler, qint64 room) {
    const QByteArray path = QFile::encodeName(filler);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return reasonOf("making the filler");
    // Smaller and smaller writes, down to a single byte, until not even that fits.
    const std::vector<char> block(64 * 1024, 'f');
    for (std::size_t size = block.size(); size > 0;)
        if (::write(fd, block.data(), size) <= 0) size /= 2;
    const off_t filled = ::lseek(fd, 0, SEEK_END);
    const bool shrunk = room <= 0 || (room <= filled && ::ftruncate(fd, filled - off_t(room)) == 0);
    ::close(fd);
    // A program using the disk meanwhile (a computer of the soak saving its settings) moves the free space by a
    // little: nearly full is what is asked, not the exact byte.
    struct statvfs disk {};
    if (!shrunk || ::statvfs(path.constData(), &disk) != 0 ||
        qint64(disk.f_bavail) * qint64(disk.f_bsize) > room + kFillSlack)
        return "the small file system could not be filled to leave " + std::to_string(room) + " bytes";
    return {};
}

}  // namespace corvane::test
