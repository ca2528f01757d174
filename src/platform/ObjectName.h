#pragma once
// The names hosted object storage takes for the objects it keeps: plain names that no layer which decodes or
// normalises them again could read as another folder. The application's own uploads and the local stand-in
// of the backend judge names by the same rule. A pure function; any thread.

#include <QString>

namespace corvane::platform {

/// Whether `name` (an object's whole name, "<folder>/rooms/Oak.jpg", or one file name of it) is a plain object
/// name: no control character (U+0000 to U+001F, U+007F to U+009F) and, once its look-alike characters are read
/// as what they stand for (compatibility normalisation: a full-width percent sign as "%"), no backslash, no
/// percent escape ("%20") and no "/"-separated part that is empty, "." or "..".
bool isPlainObjectName(const QString& name);

/// Whether a percent escape starts at `at` in `text`: a percent sign followed by two ASCII hexadecimal digits
/// ("%20"), the form in which a layer that decodes names reads a character.
bool startsPercentEscape(const QString& text, qsizetype at);

/// Whether `text`, as it stands, holds a percent escape anywhere.
bool holdsPercentEscape(const QString& text);

}  // namespace corvane::platform
