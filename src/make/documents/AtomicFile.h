#pragma once
// Writing a document file whole: the bytes go to a temporary file in the destination's folder, which then
// replaces the destination in one rename. A failed or cancelled write leaves the destination as it was and
// no temporary file behind. Any thread.

#include "make/documents/DocumentError.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace corvane::make {

/// Writes `bytes` to `path` whole, replacing any file there only once the new one is complete.
std::expected<void, DocumentError> writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace corvane::make
