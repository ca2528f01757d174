#pragma once
// Trimming rules for names typed by the user or read from stored data. Pure functions, any thread.

#include <QString>

namespace corvane::platform {

/// `text` without spaces and tabs at either end; line breaks and other white space stay, so a name made of
/// a line break is not blank.
QString trimSpacesAndTabs(const QString& text);

}  // namespace corvane::platform
