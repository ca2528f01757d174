#pragma once
// Mounts that only this process (and the programs it starts) sees: the process enters a mount namespace of its
// own before main(), while it has one thread, so that every thread it starts later sees the mounts it makes; as
// root through a mount namespace alone, otherwise through a user namespace of its own, whose powers the process
// holds only while it mounts. For test programs that need a small disk that fills up on demand, or a folder
// nothing may write in. No test framework: the soak driver, which is no test, uses it too. Plain functions; each
// gives the reason ("mounting a tmpfs: Operation not permitted") when it fails, empty when it did what it says.

#include <QString>

#include <string>

namespace corvane::test {

/// Why this process has no mount namespace of its own (then nothing below works); empty when it has.
const std::string& privateMountsRefusal();

/// Mounts an empty tmpfs of `bytes` (rounded up to whole pages), private to its owner, on the existing folder
/// `folder`.
std::string mountSmallDisk(const QString& folder, qint64 bytes);
/// Makes `folder` read-only for everyone, root included: a read-only bind mount of it over itself.
std::string bindReadOnly(const QString& folder);
/// Unmounts what is mounted on `folder` (lazily: files still open keep it until they close).
std::string unmountFolder(const QString& folder);

/// Writes the file `filler` on a small disk until not one byte more fits, then gives back all but `room` bytes of
/// it (whole pages: a tmpfs gives each file whole pages), so that a write that needs more fails with "No space
/// left on device". Checks that the file system of `filler` has at most `room` bytes free, or up to 64 KB more
/// where another program gave some back meanwhile.
std::string fillLeaving(const QString& filler, qint64 room);

}  // namespace corvane::test
