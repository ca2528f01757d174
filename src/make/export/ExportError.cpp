#include "make/export/ExportError.h"

namespace corvane::make {

QString ExportError::description() const {
    switch (kind) {
        case Kind::writer:
            return QStringLiteral("Couldn't start the video writer: ") + message;
        case Kind::exportFailed:
            return QStringLiteral("The export failed: ") + message;
        case Kind::noPhotos:
            return QStringLiteral("There are no photos to export.");
        case Kind::cancelled:
            return QStringLiteral("Export cancelled.");
    }
    return {};
}

}  // namespace corvane::make
