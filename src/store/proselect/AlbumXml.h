#pragma once
// Reading the XML texts of a ProSelect album (image list, order list, template list). They are searched with
// regular expressions rather than parsed as XML, so that what is read is exactly what these patterns find,
// however loosely the album's writer formed its documents. Every text taken from them is decoded where it is
// read, and the names shown for a customer or an item lose their control characters there too, so nothing
// escaped or unprintable enters the Folio. Free functions without shared state: any thread.

#include "store/proselect/ProSelectAlbum.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane::store::ProSelectImporter {

/// Every match of `pattern` in `text`, left to right, each as all its groups (group 0, the whole match,
/// first; a group that took no part gives ""). Only `dotMatchesLineEnds` changes how the pattern reads.
/// A pattern that does not compile gives no matches.
std::vector<QStringList> captureGroups(const QString& pattern, const QString& text, bool dotMatchesLineEnds);

/// `text` as the album meant it: the character references of XML ("&amp;", "&lt;", "&gt;", "&quot;",
/// "&apos;", "&#233;", "&#xE9;") each become their character, once ("&amp;lt;" is "&lt;"). A reference that
/// names no character XML can carry (an unknown name, NUL, a surrogate, a number past U+10FFFF, a missing
/// ";") stays as written.
QString decodeCharacterReferences(const QString& text);

/// The value of the first occurrence of `name="…"` in `text` (not anchored: the first place where the name
/// is followed by `="` wins), its character references decoded; or none.
std::optional<QString> attributeValue(const QString& name, const QString& text);

/// An optional "+" or "-" followed by ASCII digits and nothing else, within the signed 64-bit range.
std::optional<std::int64_t> decimalInteger(const QString& text);
/// The whole text as a C-locale floating-point number, with no leading white space; "nan", infinities and
/// anything out of range are no number.
std::optional<double> decimalNumber(const QString& text);

/// Folder index to absolute folder path, from the image list's folder elements.
std::map<std::int64_t, QString> readSourceFolders(const QString& imageList);
/// The named photos of the image list, in order; elements without a name are passed over.
std::vector<PSAImage> readImages(const QString& imageList);
/// "first last", trimmed of spaces and tabs, without control characters; empty unless both name elements are
/// present.
QString readCustomerName(const QString& orderList);
/// Template identifier (as text) to the names of the photos placed in it, each once, in order.
std::map<QString, QStringList> readTemplates(const QString& templateList);
/// The ordered items of the order list, in order, with the photos of their templates. A title has no control
/// characters.
std::vector<PSAOrderLine> readOrderLines(const QString& orderList, const std::map<QString, QStringList>& templates);

}  // namespace corvane::store::ProSelectImporter
