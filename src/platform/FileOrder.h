#pragma once
// The file manager's order of file names: numbers compared by value ("img2" before "img10"), case ignored.
// The one order of imported files (photos, frame swatches).

#include <QString>
#include <QStringList>

namespace corvane::platform {

/// Sorts paths by their last path component in the file manager's order; ties keep their input order.
void sortByFileName(QStringList& paths);

/// True when file name `a` comes before `b` in the file manager's order.
bool fileNameLess(const QString& a, const QString& b);

}  // namespace corvane::platform
