#pragma once
// Turns the files and folders a person chose into the list of JPEG files to import. A free function, safe on
// any thread; the store runs it on a worker, since a folder on a slow disk or share can take seconds to walk.

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

/// The JPEG files among `chosen` (paths of files and folders, in the order chosen): a chosen file whose
/// extension is "jpg" or "jpeg" in any letter case, and every entry with such an extension at any depth of a
/// chosen folder, hidden ones included and whatever its kind (links to folders are listed, not walked). A
/// sub-folder holding an order folder's mark (OrderFolderMark.h) is left out with everything in it; a chosen
/// folder is walked whatever it holds. A path where nothing exists gives nothing. Repeats stay; the list is sorted by
/// file name in the file manager's order (stable). Never fails. `canceled`, when given, is asked at every entry; once
/// it says true the walk stops and gives what it found so far.
QStringList collectJPEGFiles(const QStringList& chosen, const std::function<bool()>& canceled = {});

/// True when the extension of `fileName` (after its last dot, a leading dot not counting) is "jpg" or "jpeg"
/// in any letter case.
bool hasJpegExtension(const QString& fileName);

}  // namespace corvane
