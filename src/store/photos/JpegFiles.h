#pragma once
// Turns the files and folders a person chose into the list of JPEG files to import. A free function, safe on
// any thread.

#include <QString>
#include <QStringList>

namespace corvane {

/// The JPEG files among `chosen` (paths of files and folders, in the order chosen): a chosen file whose
/// extension is "jpg" or "jpeg" in any letter case, and every entry with such an extension at any depth of a
/// chosen folder, hidden ones included and whatever its kind (links to folders are listed, not walked). A path
/// where nothing exists gives nothing. Repeats stay; the list is sorted by file name in the file manager's
/// order (stable). Never fails.
QStringList collectJPEGFiles(const QStringList& chosen);

/// True when the extension of `fileName` (after its last dot, a leading dot not counting) is "jpg" or "jpeg"
/// in any letter case.
bool hasJpegExtension(const QString& fileName);

}  // namespace corvane
