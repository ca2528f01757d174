#pragma once
// How writing an order document ends when it does not leave a whole file behind: the destination could not
// be written (no folder, no permission, a full disk), it was refused (a link, or not a file: nothing is
// written through or in place of it), or the person cancelled. Plain value; any thread.

#include "platform/DestinationFile.h"

#include <QString>

namespace corvane::make {

struct DocumentError {
    enum class Kind { cannotWrite, refused, cancelled };

    Kind kind = Kind::cannotWrite;
    /// What the system said, for the log line; for a refusal, the sentence the person is shown; empty when
    /// cancelled.
    QString reason;

    static DocumentError cannotWrite(QString reason) { return {Kind::cannotWrite, std::move(reason)}; }
    static DocumentError refused(QString sentence) { return {Kind::refused, std::move(sentence)}; }
    static DocumentError cancelled() { return {Kind::cancelled, {}}; }

    bool operator==(const DocumentError&) const = default;
};

/// How writing the document at `path` failed: a refusal keeps its sentence; a failed write names the file.
inline DocumentError documentWriteError(const QString& path, const platform::DestinationFailure& failure) {
    return failure.refused ? DocumentError::refused(failure.text)
                           : DocumentError::cannotWrite(path + QStringLiteral(": ") + failure.text);
}

}  // namespace corvane::make
