#pragma once
// What a person is told of texts a read kept shortened: a text longer than a record holds (json::kLongestText), as an
// earlier version could write, is kept cut at the bound rather than costing the file, record or row that holds it.
// The person reads each field as the screens name it; the log keeps the paths. Plain functions; any thread.

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::json {
class TextCuts;
}

namespace corvane::store {

struct FolioData;
struct Globals;
struct SyncPayload;

/// The names of what the shortened fields belong to, by their place in the record, so that a field can be named
/// with its layout, order or cart line. A place it does not hold is named without.
struct ShortenedOwners {
    std::vector<QString> layouts;             ///< customLayouts[i].name
    std::vector<QString> customers;           ///< orders[i].customerName
    std::vector<std::vector<QString>> lines;  ///< orders[i].cart[j].title
    QString customer;                         ///< customerName of a Folio in the single-customer form
    std::vector<QString> cartLines;           ///< cart[j].title of one
};
ShortenedOwners shortenedOwnersOf(const FolioData& folio);
ShortenedOwners shortenedOwnersOf(const Globals& globals);
ShortenedOwners shortenedOwnersOf(const SyncPayload& payload);

/// The paths of the texts `cuts` collected ("settings.orderFooterText"), in the order read.
QStringList shortenedTexts(const json::TextCuts& cuts);

/// The fields at `paths` as the person reads them ("the order PDF footer", "a text box of the layout “Triptych”"),
/// in the order first met; several fields of one kind are named once with their count ("the notes of 3 cart lines").
/// A path of no field named here reads as its keys in words, never as the path.
QStringList shortenedFieldNames(const QStringList& paths, const ShortenedOwners& owners = {});

/// The longest a text may hold as the person reads it: "100,000".
QString longestTextCount();

/// The sentences telling that `what` ("The studio's settings") held `texts` texts longer than a text may hold, in
/// the fields `names` (shortenedFieldNames), which were kept shortened; the first few names are given, then how many
/// more. Empty when `texts` is 0.
QString shortenedTextsSentence(const QString& what, const QStringList& names, qsizetype texts);
/// The same for the fields at `paths`, named with `owners`.
QString shortenedTextsSentence(const QString& what, const QStringList& paths, const ShortenedOwners& owners);

/// What a sync's status tells of the studio's row holding texts longer than a text may hold at `paths`, kept
/// shortened here ("a text of the shared settings longer than 100,000 characters is kept shortened here: the order
/// PDF footer"); empty when `paths` is.
QString shortenedInRowText(const QStringList& paths, const ShortenedOwners& owners = {});

}  // namespace corvane::store
