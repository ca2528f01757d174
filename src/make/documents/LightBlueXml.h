#pragma once
// The Light Blue order file: the XML "Client" document (client format "xmlstd") that hands one customer's
// order to the studio-management product. The writer is a pure function of the order's values, callable
// from any thread; the savers write a file whole on the caller's thread: a text, or the document of an
// order's values composed straight into the file, block by block, so that a long order is never held whole.

#include "make/documents/DocumentError.h"
#include "model/AppSettings.h"
#include "model/CustomerOrder.h"

#include <QDateTime>
#include <QString>

#include <expected>
#include <utility>
#include <vector>

namespace corvane::make::MakeRunner {

/// The whole document for one order, laid out line by line with tabs and line feeds, the last line (the
/// `Client` end tag) without one. `orderTotal` is the order's gross total and `orderDate` the moment of the
/// export, written in the local time zone. Texts are escaped for XML; characters XML 1.0 cannot carry at all
/// (control characters other than tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF)
/// are left out, so that every reader accepts the file. An amount that is not a finite number is written as
/// 0.00. The items' taxes add up to the tax inside what the items add up to (the order's tax, unless a discount
/// took the order below zero): each is its item's share of tax rounded to the currency's unit (the cent, or
/// the yen), the units that rounding lost or gained in all placed as store::splitTaxInUnits says. Never fails.
QString writeLightBlueXML(const std::vector<CartItem>& lines, const AppSettings& settings, const QString& customerName,
                          const QString& customerEmail, const QString& orderNotes, double orderTotal,
                          double priceAdjustment, const std::vector<Payment>& payments, const QDateTime& orderDate);

/// Writes `text` as UTF-8 (no byte-order mark) to `path`, replacing any file there only once the new one is
/// whole. A `path` that is a link, a folder or a pipe is refused (nothing is written through or in place of
/// it). On failure logs "Corvane: LightBlue export failed: " with the reason, leaves an existing file as it
/// was and no temporary file behind.
std::expected<void, DocumentError> saveLightBlueXML(const QString& text, const QString& path);

/// Writes the document writeLightBlueXML makes of these values to `path`, byte for byte what saving its text
/// writes, without holding the text whole: it goes into the file in pieces as it is composed, so time and
/// memory stay in step with the order's length. Refuses, fails and logs as the saver of a text does.
std::expected<void, DocumentError> saveLightBlueXML(const std::vector<CartItem>& lines, const AppSettings& settings,
                                                    const QString& customerName, const QString& customerEmail,
                                                    const QString& orderNotes, double orderTotal,
                                                    double priceAdjustment, const std::vector<Payment>& payments,
                                                    const QDateTime& orderDate, const QString& path);

/// The customer name split at its first space after trimming: (first name, the rest as it stands).
std::pair<QString, QString> splitCustomerName(const QString& name);
/// `text` lower-cased, with every character that is neither a letter nor a number replaced by "_".
QString lightBlueAlbumID(const QString& text);
/// "Order Extra", "DigitalFile", "Canvas", "Framed Print" or "Print", by the line's kind and title.
QString lightBlueItemType(const CartItem& line);
/// The first "W x H" size in `title` as "WxH" with the numbers as written; empty when there is none.
QString lightBlueSizeText(const QString& title);

}  // namespace corvane::make::MakeRunner
