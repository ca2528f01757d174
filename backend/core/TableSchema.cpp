/*
 * Keeps the backend's table descriptions in one constant list and answers questions about them. A
 * request's table name leads through findTable to a TableSpec, and a column name through
 * TableSpec::column to its type. fitsColumn then judges a JSON value against that type, and for
 * timestamps relies on timestampMicros, so a text is accepted exactly when it can be turned into
 * an instant.
 */
#include "core/TableSchema.h"

#include "services/CrmOrderBounds.h"

#include <QDateTime>
#include <QRegularExpression>

namespace corvane::backend {

namespace {

Column text(const char* name) { return Column{QString::fromLatin1(name), ColumnType::Text, false}; }
Column typed(const char* name, ColumnType type) { return Column{QString::fromLatin1(name), type, false}; }
// Prepending "created_at" first and "id" second leaves "id" at the front, followed by "created_at"
// and then the given columns. Both are marked as generated.
QList<Column> insertOnly(QList<Column> columns) {
    columns.prepend(Column{QStringLiteral("created_at"), ColumnType::Timestamp, true});
    columns.prepend(Column{QStringLiteral("id"), ColumnType::Text, true});
    return columns;
}

const QList<TableSpec>& tables() {
    // Built on the first call and constant afterwards, so the pointers that findTable and
    // TableSpec::column hand out stay valid while the program runs. The entries are positional:
    // their values follow the field order of TableSpec, and fields left off the end keep their
    // defaults.
    static const QList<TableSpec> list{
        {QStringLiteral("profiles"),
         {text("id"), text("first_name"), text("last_name"), text("email"), text("company")},
         QStringLiteral("id"),
         TableAccess::OwnRow,
         kSmallBodyBytes},
        {QStringLiteral("velmoraviewer_settings"),
         {text("id"), typed("data", ColumnType::Json), typed("updated_at", ColumnType::Timestamp), text("updated_by")},
         QStringLiteral("id"),
         TableAccess::OwnRow,
         // The whole catalogue and settings of a studio, as JSON: rate cards, layouts, frames.
         16 * kMiB},
        {QStringLiteral("app_releases"),
         {text("id"), text("latest_version"), text("min_version"), typed("beta_enabled", ColumnType::Boolean),
          text("download_url"), text("message")},
         QStringLiteral("id"),
         TableAccess::PublicRead,
         kSmallBodyBytes},
        {QStringLiteral("app_errors"),
         insertOnly(
             {text("kind"), text("message"), text("context"), text("app_version"), text("os_version"), text("device")}),
         QStringLiteral("id"), TableAccess::InsertOnly,
         // A report's message and context are cut to 500 and 4000 characters by the application.
         kSmallBodyBytes},
        {QStringLiteral("app_feedback"),
         insertOnly({text("name"), text("email"), text("message"), text("app_version")}), QStringLiteral("id"),
         TableAccess::InsertOnly, 256 * kKiB},
        {QStringLiteral("incoming_orders"),
         insertOnly({Column{QStringLiteral("user_id"), ColumnType::Text, true}, text("customer_name"),
                     text("customer_email"), typed("items", ColumnType::Json), typed("totals", ColumnType::Json),
                     text("notes"), typed("price_adjustment", ColumnType::Number), text("lightblue_xml"),
                     text("status"), text("pdf_path")}),
         // The cart lines and the Light Blue order XML of a large order.
         QStringLiteral("id"), TableAccess::InsertOnly, 8 * kMiB, true, services::crmOrdersWithinBounds,
         services::kCrmMostOrdersAtOnce,
         // The order's PDF, which the account stored before it sends the row.
         QStringLiteral("pdf_path")},
    };
    return list;
}

}  // namespace

// The name must match exactly, case included. The pointer refers into this spec's own list, so it
// lasts no longer than the spec.
const Column* TableSpec::column(const QString& name) const {
    for (const Column& c : columns)
        if (c.name == name) return &c;
    return nullptr;
}

const TableSpec* findTable(const QString& name) {
    for (const TableSpec& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

std::optional<std::int64_t> timestampMicros(const QString& text) {
    // Groups 1 to 7 hold year, month, day, hour, minute, second and fraction; 8 to 10 hold the
    // offset's sign, hours and minutes. Renumbering them breaks the reads below. A fraction needs
    // seconds before it, while an offset may also follow a bare date.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\.([0-9]{1,12}))?)?)?(?:Z|([+-])([0-9]{2})(?::?([0-9]{2}))?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Parts left out are captured as empty text, which toInt reads as 0, so a date alone means
    // midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only digit counts; this turns away values such as month 13, 30 February
    // or hour 24.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    std::int64_t offsetSeconds = 0;
    // The sign is captured only for a numeric offset; "Z" and no offset both leave zero.
    if (m.hasCaptured(8)) {
        const int hours = m.captured(9).toInt(), minutes = m.captured(10).toInt();
        if (hours > 15 || minutes > 59) return std::nullopt;
        // "-05:30" gives -(5 × 3600 + 30 × 60) = -19800. Subtracting that below moves the instant
        // 19800 seconds later, to UTC.
        offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    // Six digits of the fraction are kept; the seventh rounds them.
    const QString fraction = m.captured(7);
    // Padding before cutting gives each digit its place value: "5" becomes "500000", half a
    // second, rather than 5 microseconds.
    std::int64_t micros = (fraction + QStringLiteral("000000")).left(6).toLongLong();
    // ".1234567" becomes 123457. A fraction of ".9999995" reaches 1000000, which the sum below
    // carries into the next second.
    if (fraction.size() > 6 && fraction[6] >= QLatin1Char('5')) ++micros;
    const std::int64_t seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offsetSeconds;
    // The fraction counts forward before the epoch too: half a second before it is -1 × 1000000 +
    // 500000 = -500000.
    return seconds * 1'000'000 + micros;
}

bool fitsColumn(ColumnType type, const QJsonValue& value) {
    // Tested ahead of the type, so null passes for every column type.
    if (value.isNull()) return true;
    switch (type) {
        case ColumnType::Text:
            return value.isString();
        case ColumnType::Number:
            return value.isDouble();
        case ColumnType::Boolean:
            return value.isBool();
        case ColumnType::Json:
            return true;
        case ColumnType::Timestamp:
            // The type is tested first because toString gives empty text for anything that is not
            // a string.
            return value.isString() && timestampMicros(value.toString()).has_value();
    }
    return false;
}

}  // namespace corvane::backend
