#pragma once
// Whether a sentence of ours reads in order where it is shown: laid out as a label lays out plain text, left
// to right, its line breaks made line separators (which end no direction, so a direction control in a name on
// one line would still turn the next line around).

#include <QString>
#include <QStringList>

namespace corvane::test {

/// True when each of `words`, found in `text` after the one before it, is shown after it: on a later line, or
/// further right on the same line.
bool readsInOrder(const QString& text, const QStringList& words);

}  // namespace corvane::test
