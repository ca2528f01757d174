#pragma once
// Small text rules the backend clients share: cutting to a number of user-perceived characters,
// reading bytes as strict UTF-8, and trimming spaces and tabs only. Pure functions, any thread.

#include "platform/Text.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::services {

/// `bytes` as UTF-8 text, or none when they are not valid UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes);
using platform::characterCount;
using platform::firstCharacters;
using platform::trimSpacesAndTabs;

}  // namespace corvane::services
