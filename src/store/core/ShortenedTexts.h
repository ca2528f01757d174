#pragma once
// What a person is told of texts a read kept shortened: a text longer than a record holds (json::kLongestText), as an
// earlier version could write, is kept cut at the bound rather than costing the file, record or row that holds it.
// Plain functions; any thread.

#include <QString>
#include <QStringList>

namespace corvane::json {
class TextCuts;
}

namespace corvane::store {

/// The paths of the texts `cuts` collected ("settings.orderFooterText"), in the order read.
QStringList shortenedTexts(const json::TextCuts& cuts);

/// The longest a text may hold as the person reads it: "100,000".
QString longestTextCount();

/// The sentences telling that `what` ("The studio's settings") held texts longer than a text may hold at `fields`,
/// which were kept shortened; the first few fields are named, then how many more. Empty when `fields` is.
QString shortenedTextsSentence(const QString& what, const QStringList& fields);

/// What a sync's status tells of the studio's row holding texts longer than a text may hold at `fields`, kept
/// shortened here ("a text of the shared settings longer than 100,000 characters is kept shortened here:
/// settings.orderFooterText"); empty when `fields` is.
QString shortenedInRowText(const QStringList& fields);

}  // namespace corvane::store
