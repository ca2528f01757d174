#pragma once
// The names of the studio's library files (rooms, music, branding, swatches, album textures) in the data
// folder, and every place the settings store them. Settings sync uploads each file under its own name, and the
// hosted storage takes only plain object names (platform::isPlainObjectName): a file whose name it refuses
// ("Oak%20Wood.jpg", as a browser saves a download) would be refused on every sync, and with it everything the
// sync sends after it. Such a file is kept under a name the one rule for names gives (platform::safeName), which
// the storage takes, the rest of its name kept. Plain functions; the ones that look at files run on the main
// thread.

#include "model/AppSettings.h"
#include "model/FrameStyle.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::store {

/// The folders of the data folder whose files the settings name.
enum class LibraryFolder { music, branding, frames, rooms, albumSwatches };

/// The folder's path in this computer's data folder.
QString libraryFolderPath(LibraryFolder folder);

/// The name in `folder` for keeping the file `source` under `wanted` (a name the one rule for names gave):
/// `wanted` itself when the file there holds the same bytes as `source`, or when nothing is there and `taken`
/// does not hold it (a name the settings give a file that is not here yet); otherwise the first numbered form of
/// it ("<stem> 2.<ext>", platform::firstFreeName) that is free in the same way. None when every number is taken.
std::optional<QString> freeFileName(const QString& folder, const QString& wanted, const QString& source,
                                    const QSet<QString>& taken);

/// Calls `visit` with every stored file name of `settings` and `frames`, each with the folder its file lies in:
/// the music tracks, the older single song, the intro music and the chosen song ("music"); the order-PDF logo,
/// the no-photography slide, welcome-slide pictures and print-box logos ("branding"); swatches ("frames");
/// room photos ("rooms"); and the textures of album and ribbon colours, of the colours of album types and of
/// print-box types ("albumSwatches"). Absent and empty names are passed over. `visit` may change the name.
void forEachLibraryFileName(AppSettings& settings, std::vector<FrameStyle>& frames,
                            const std::function<void(QString& name, LibraryFolder folder)>& visit);

/// The bare names `settings` and `frames` give files of `folder`.
QSet<QString> libraryFileNames(AppSettings settings, std::vector<FrameStyle> frames, LibraryFolder folder);

}  // namespace corvane::store
