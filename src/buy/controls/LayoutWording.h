#pragma once
// The wording of a custom layout's two-line text box, stored as one text: line 1, a line feed and line 2,
// or line 1 alone when line 2 is empty. Plain functions, used on the main thread by the wording fields.

#include <QString>

namespace corvane::buy {

/// Line `line` (0 or 1) of a stored wording; empty when it has fewer lines.
QString wordingLine(const QString& stored, int line);
/// The stored wording with line `line` (0 or 1) replaced by `text`, line feeds in it turned into blanks.
/// Lines after the second are dropped; an empty second line leaves line 1 alone, with no line feed.
QString withWordingLine(const QString& stored, const QString& text, int line);

}  // namespace corvane::buy
