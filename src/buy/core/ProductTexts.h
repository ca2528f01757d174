#pragma once
// How the album and the print box word a size, a price and their cart lines: the number text of a length,
// the dimension text of a catalogue size, the price suffix of an Add to Cart label, and the parts a product
// cart line is built from. Pure functions; any thread.

#include "model/AlbumType.h"
#include "model/CustomerOrder.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <span>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// A length as a size shows it: the whole number when it is one ("12"), else one decimal ("11.5").
QString sizeNumberText(double inches);

/// " · " and the price in the studio's currency when the price is above 0; otherwise the empty text.
QString priceSuffix(const AppSettings& settings, double price);

/// The dimension text of a product size: "8 × 10 in" (sizeNumberText of each side, inches).
QString sizeText(const AlbumSize& size);

// ---- the parts of a product's cart line ----------------------------------------------------------------

/// " · 8 × 10 in" for a size, empty without one.
QString titleSizeText(const std::optional<AlbumSize>& size);

/// "Title: entry" for each option group whose chosen entry is not empty, in the groups' order.
void appendOptionParts(QStringList& parts, std::span<const AlbumOptionGroup> groups,
                       const std::map<QString, QString>& choices);

/// "Title: wording" for each filled wording (spaces and tabs trimmed), required or not, in the fields' order.
void appendWordingParts(QStringList& parts, std::span<const AlbumTextField> fields,
                        const std::map<QString, QString>& values);

/// A product line: the first `inSubtitle` parts in the subtitle, the rest in the detail.
CartItem productLine(const QString& title, const QStringList& parts, qsizetype inSubtitle, double price,
                     const QString& thumbnailPath);

}  // namespace corvane::buy
