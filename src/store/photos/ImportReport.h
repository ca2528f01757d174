#pragma once
// Why a source photo gave no photo, and what one photo import made of its files: the photos it added and the
// files it skipped, counted by reason, so that the end of an import can say how many were left out and why.
// Plain values, safe on any thread.

#include <QString>

#include <array>
#include <vector>

namespace corvane {

/// Why a source photo could not become a photo. The order is the order reasons are listed in.
enum class PhotoError {
    notFile,     ///< a folder, a pipe, a device or nothing at all
    unreadable,  ///< the file cannot be opened or read
    notImage,    ///< no image format the application reads
    damaged,     ///< a JPEG that is cut short or cannot be decoded
    tooLarge,    ///< more pixels than any camera makes
    notWritten,  ///< the display copy could not be written (a full disk, a read-only data folder)
};
inline constexpr int kPhotoErrorCount = 6;

/// A short phrase for a list of reasons: "not a regular file", "not a JPEG image" and so on.
QString photoErrorText(PhotoError error);

/// A file or photo an import left out: its name as the person knows it (a file's name, an album's photo name)
/// and why, in words ("not a JPEG image").
struct LeftOut {
    QString name;
    QString reason;
    friend bool operator==(const LeftOut&, const LeftOut&) = default;
};

/// The outcome of one photo import that ran to its end.
struct ImportReport {
    int imported = 0;
    /// Files skipped, per PhotoError.
    std::array<int, kPhotoErrorCount> skippedBy{};
    /// The files skipped, named, in the order of the import's file list.
    std::vector<LeftOut> leftOut;

    int skipped() const;
    int skipped(PhotoError error) const { return skippedBy[std::size_t(error)]; }
    /// Counts a file skipped for `error`, and names it.
    void addSkip(PhotoError error, const QString& name);
    friend bool operator==(const ImportReport&, const ImportReport&) = default;
};

/// The one way every import names what it left out: "name: reason", one a line, for the first ten, then
/// "and N more." for the rest; empty when nothing was left out. Each name is put on one line and set apart
/// from the sentence around it, whatever characters it holds.
QString leftOutLines(const std::vector<LeftOut>& leftOut);

/// "2 files were skipped: 1 not a JPEG image, 1 too large." (one file: "1 file was skipped: …"), the reasons in
/// their order, then on the lines below the files named (leftOutLines); empty when nothing was skipped.
QString skippedFilesText(const ImportReport& report);

}  // namespace corvane
