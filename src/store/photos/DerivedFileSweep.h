#pragma once
// Clearing the cache folder of derived files that no photo names any more: those an import made for photos
// that never reached the working Folio (the application was killed or crashed during it), and whole-file
// writes cut short. A free function, safe on any thread; the store runs it as it starts, before anything
// else writes into the folder.

#include <QSet>
#include <QString>

namespace corvane {

/// Deletes, in `cacheFolder` itself (not below it), the files shaped like derived files — a display copy or
/// thumbnail ("<UUID>_display.jpg", "<UUID>_thumb.jpg") or the temporary file of a whole-file write
/// (".cv-….tmp") — whose file name is not in `namedFiles`. Every other entry stays. Failures are ignored.
/// Gives the number of files deleted.
int removeUnnamedDerivedFiles(const QString& cacheFolder, const QSet<QString>& namedFiles);

}  // namespace corvane
