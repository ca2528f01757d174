#pragma once
// A cart line's picture as the job that drew it left it: a plain value, any thread.

#include "model/CustomerOrder.h"

#include <QByteArray>
#include <QString>

namespace corvane::store {

/// The picture of a cart line, once drawn: a file written whole at `path`; or, when its write failed (a full
/// disk), the encoded picture in `unwritten`, still to be written to `path`, with the failure's words in
/// `failure` ("Could not write “….png”: No space left on device"). No path: there is no picture (nothing to
/// draw, or it could not be drawn or encoded).
struct CartPictureFile {
    QString path;
    QByteArray unwritten;
    QString failure;

    bool isWritten() const { return !path.isEmpty() && unwritten.isEmpty(); }
    bool isUnwritten() const { return !path.isEmpty() && !unwritten.isEmpty(); }
    /// Removes the written picture of a line that was not added, as a line's own picture is removed.
    void discard() const {
        if (isWritten()) CartItem{.thumbnailPath = path}.removeThumbnailFile();
    }
};

}  // namespace corvane::store
