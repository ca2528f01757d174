#pragma once
// How writing an order document ends when it does not leave a whole file behind: the destination could not
// be written (no folder, no permission, a full disk), or the person cancelled. Plain value; any thread.

#include <QString>

namespace corvane::make {

struct DocumentError {
    enum class Kind { cannotWrite, cancelled };

    Kind kind = Kind::cannotWrite;
    QString reason;  ///< what the system said, for the log line; empty when cancelled

    static DocumentError cannotWrite(QString reason) { return {Kind::cannotWrite, std::move(reason)}; }
    static DocumentError cancelled() { return {Kind::cancelled, {}}; }

    bool operator==(const DocumentError&) const = default;
};

}  // namespace corvane::make
