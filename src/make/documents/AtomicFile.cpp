#include "make/documents/AtomicFile.h"

#include <QSaveFile>

namespace corvane::make {

std::expected<void, DocumentError> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Without this Qt falls back to writing the destination in place when it cannot create a temporary
    // file beside it, and a failure half-way would then leave a cut file where a whole one stood.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(DocumentError::cannotWrite(path + QStringLiteral(": ") + file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = path + QStringLiteral(": ") + file.errorString();
        file.cancelWriting();
        return std::unexpected(DocumentError::cannotWrite(reason));
    }
    if (!file.commit())
        return std::unexpected(DocumentError::cannotWrite(path + QStringLiteral(": ") + file.errorString()));
    return {};
}

}  // namespace corvane::make
