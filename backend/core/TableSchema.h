#pragma once
// The tables the backend offers under "/rest/v1/": their columns with types, their key, and who may
// read and write their rows. A fixed list; nothing here changes at run time.

#include "core/HttpMessage.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvane::backend {

enum class ColumnType { Text, Number, Boolean, Timestamp, Json };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    /// Set by the server on insert ("id", "created_at" of insert-only tables); clients may not send it.
    bool generated = false;
};

enum class TableAccess {
    /// One row per account whose key is the account's user id; only that account reads or writes it. A
    /// row under any other key is refused (as a real service's row security refuses it: 42501).
    OwnRow,
    /// Anyone may read; no client may write.
    PublicRead,
    /// Anyone may add rows; nobody may read, change or replace them.
    InsertOnly,
};

struct TableSpec {
    QString name;
    QList<Column> columns;
    /// The column that identifies a row; for insert-only tables the generated "id".
    QString keyColumn;
    TableAccess access = TableAccess::InsertOnly;
    /// The largest request body a write to the table may carry: what its largest legitimate row needs.
    std::int64_t maxBodyBytes = kSmallBodyBytes;
    /// Insert-only rows that only a signed-in account may add; each row records the account's id as its
    /// "user_id", so whoever reads them knows whose they are.
    bool addedBySignedIn = false;
    /// Whether the rows of a request's body (its JSON text, one row or a list of them, as the client sent it)
    /// keep to the bounds of what the application sends; none: every row that fits the columns does. The text,
    /// not the rows as read: the database measures a number as it was written (1.50 is longer than 1.5).
    bool (*withinBounds)(QByteArrayView body) = nullptr;
    /// The most rows one request may add; 0: any number.
    int mostRowsAtOnce = 0;
    /// A column whose text, when given, names "<bucket>/<object name>": an object that the account adding
    /// the row added itself, to a bucket that records who added each object.
    QString ownObjectColumn;

    const Column* column(const QString& name) const;
    /// Whether only a signed-in account may write rows: an account's own row, or rows added by signed-in
    /// accounts alone. Anyone else is refused whatever the body, so such a request may carry only a small one.
    bool writableBySignedInOnly() const { return access == TableAccess::OwnRow || addedBySignedIn; }
};

/// The table named `name`, or null.
const TableSpec* findTable(const QString& name);

/// The instant a timestamp text names, in microseconds since the epoch, as a database column of time
/// stamps keeps it: ISO 8601 with a date, optionally a time ("T" or a space between them) with up to six
/// digits of fractional seconds (more are rounded) and an offset ("Z", "+02", "-05:30"; none is UTC).
/// None when the text is no such time stamp.
std::optional<std::int64_t> timestampMicros(const QString& text);

/// Whether `value` may be stored in a column of `type` (null always may).
bool fitsColumn(ColumnType type, const QJsonValue& value);

}  // namespace corvane::backend
