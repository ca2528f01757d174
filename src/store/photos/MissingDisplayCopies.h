#pragma once
// The photos of a Folio being opened whose display copy it neither carries nor finds on this computer: each is
// made again from its original, before the Folio is taken in, so that no photo the Folio lists is lost for the
// want of a picture. A plain function run by the open's job; it splits the photos among the jobs area's helpers
// as an import does, and touches no store state.

#include "model/ImageItem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

/// What remaking the missing display copies left.
struct RemadeDisplayCopies {
    /// The files written for the photos remade: to remove again when the open does not go on.
    std::vector<QString> written;
    /// The names of the photos still without a display copy, in the Folio's order: their original is not
    /// on this computer or does not read as a photo. They stay in the Folio as they were.
    QStringList unreadable;

    /// Removes every file written (the open failed after them).
    void discard() const;
};

/// For every photo of `photos` whose display copy is missing (its path empty, or `exists` false for it): a
/// display copy of at most `displayMaxDimension` pixels is made from its original, with its crop when it has
/// one, under a new "<UUID>_display.jpg" in `cacheFolder`, and the photo takes it with its pixel size; it takes
/// the "<UUID>_thumb.jpg" made beside it too, unless its own thumbnail exists. Nothing else of a photo changes.
/// `exists` tells whether a file of the Folio will be there once it is open (carried by the file, or here
/// already). Several photos are made at once, on the calling thread and the jobs area's helpers; `job`, when
/// given, sees one step per photo and is asked at each whether to stop. None when it was cancelled, with every
/// file it wrote removed and `photos` as they were.
std::optional<RemadeDisplayCopies> remakeMissingDisplayCopies(std::vector<ImageItem>& photos,
                                                              const std::function<bool(const QString&)>& exists,
                                                              int displayMaxDimension, const QString& cacheFolder,
                                                              jobs::Job* job = nullptr);

}  // namespace corvane::store
