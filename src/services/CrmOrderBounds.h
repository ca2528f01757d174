#pragma once
// What an order handed to the studio's CRM may hold: the bounds the hosted deployment sets on the rows of
// "incoming_orders" that signed-in accounts add (backend/postgres/migrations/0002_row_security.sql states
// them in SQL; a change here is made there too). One check, which the hand-off runs on the row it is about
// to send and the stand-in (corvane-backend) on the rows it receives, so that neither can drift from the
// other or from the database: it reads the row's JSON text as the database reads it and measures what the
// database measures. A library of its own, Qt Core alone, which the stand-in links without the
// application's libraries. Any thread.

#include <QByteArrayView>

#include <optional>

namespace corvane::services {

/// The most characters of the texts a person types: the customer's name and e-mail address, the order notes.
inline constexpr qsizetype kCrmMostNameCharacters = 1000;
inline constexpr qsizetype kCrmMostEmailCharacters = 320;
inline constexpr qsizetype kCrmMostNotesCharacters = 100'000;
/// The most characters of what grows with the order: its Light Blue XML, and its cart lines as the database
/// writes them (crmJsonbCharacters).
inline constexpr qsizetype kCrmMostGrowingCharacters = 8 * 1024 * 1024;
/// The most characters of the order's totals as the database writes them.
inline constexpr qsizetype kCrmMostTotalsCharacters = 1000;

/// The largest amounts either way: the price adjustment and a line's "price", a line's "quantity" and
/// "line_total", and each of the totals' "items", "adjustment", "net", "vat" and "gross". Finite numbers only.
inline constexpr double kCrmMostPrice = 1e12;
inline constexpr double kCrmMostQuantity = 1e6;
inline constexpr double kCrmMostLineTotal = 1e18;
inline constexpr double kCrmMostTotal = 1e25;

/// The most orders one request may add: the application hands off one at a time.
inline constexpr int kCrmMostOrdersAtOnce = 10;

/// The first bound an order row passes, in the order the check looks: how the row reads, its status, its
/// amounts (the adjustment, each line's, the totals'), then the sizes of its texts, lines and totals.
enum class CrmBound {
    /// The text is no JSON object the database reads (bad JSON, a broken surrogate pair, a number beyond
    /// what it stores), or its lines are no list of objects, or its totals no object.
    Unreadable,
    /// A text holds U+0000, which no text of the database can hold.
    NullCharacter,
    /// "status" is given and is not "pending".
    Status,
    PriceAdjustment,
    LinePrice,
    LineQuantity,
    LineTotal,
    /// One of the totals' "items", "adjustment", "net", "vat" and "gross".
    Total,
    CustomerName,
    CustomerEmail,
    Notes,
    LightBlueXml,
    /// The cart lines, measured as the database writes them.
    Lines,
    /// The totals, measured as the database writes them.
    Totals,
};

struct CrmBreach {
    CrmBound bound = CrmBound::Unreadable;
    /// The line, counted from 0, of LinePrice, LineQuantity and LineTotal; -1 otherwise.
    qsizetype line = -1;
    friend bool operator==(const CrmBreach&, const CrmBreach&) = default;
};

/// The first bound the order row `json` passes (one JSON object in UTF-8, as a client sends it to
/// "rest/v1/incoming_orders"), or none when the database would take it. It reads the text as the database
/// does: of a key given twice the last counts; "customer_name", "customer_email", "notes" and
/// "lightblue_xml" are measured in code points once their escapes are read; "price_adjustment" is read as a
/// double-precision number; "items" and "totals" are measured as the characters of the text the database
/// writes back for them (crmJsonbCharacters), and their amounts compared as the exact decimals the text
/// writes. A column left out or null, and an amount left out, is no breach; "status" left out is "pending".
/// Texts of another type than their column's are left to the column (the stand-in refuses them first).
std::optional<CrmBreach> crmOrderBreach(QByteArrayView json);

/// Whether every order row of the request body `json` (one object, or a list of objects) keeps to every
/// bound, as crmOrderBreach finds it; a body that is neither keeps to none.
bool crmOrdersWithinBounds(QByteArrayView json);

/// The characters (code points) of the text the database writes for the JSON value `json` once it is
/// stored as jsonb: a space after each ":" and ",", of a key given twice the last only, each number as
/// the decimal it stores (1e+18 as 1000000000000000000, 1.50 as it stands, -0 as 0), strings with only the
/// characters below U+0020, '"' and '\' escaped. None when the database would not store it as jsonb.
std::optional<qsizetype> crmJsonbCharacters(QByteArrayView json);

}  // namespace corvane::services
