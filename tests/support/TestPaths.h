#pragma once
// Where the tests find files of this checkout and of its build. The paths are compiled into this one small
// file only, so that every other test file compiles the same in any checkout and the compiler cache shares
// it between checkouts.

#include <QString>

namespace corvane::test {

/// The tests/ folder of the sources (fixtures and reference images live under it).
QString sourceDir();
/// The corvane-backend program of this build; empty when the build has none.
QString backendProgram();

/// The font configuration every test program draws with: the fonts of the packages the project installs, and
/// no other font of the machine.
QString fontConfigFile();

/// `name` in the folder where tests leave pictures for a person to look at: $CORVANE_GALLERY_DIR; without it, the
/// program's own temporary folder, which goes when the program ends.
QString galleryPath(const QString& name);

/// `name` in the folder where a failing test leaves what it got beside what it expected, for a person to compare:
/// "golden-failures" beside the test program, made when missing.
QString failurePath(const QString& name);

}  // namespace corvane::test
