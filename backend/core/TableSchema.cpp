#include "core/TableSchema.h"

namespace corvane::backend {

namespace {

Column text(const char* name) { return Column{QString::fromLatin1(name), ColumnType::Text, false}; }
Column typed(const char* name, ColumnType type) { return Column{QString::fromLatin1(name), type, false}; }
QList<Column> insertOnly(QList<Column> columns) {
    columns.prepend(Column{QStringLiteral("created_at"), ColumnType::Timestamp, true});
    columns.prepend(Column{QStringLiteral("id"), ColumnType::Text, true});
    return columns;
}

const QList<TableSpec>& tables() {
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
         QStringLiteral("id"), TableAccess::InsertOnly, 8 * kMiB, true},
    };
    return list;
}

}  // namespace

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

QDateTime readTimestamp(const QString& text) {
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    return t.isValid() ? t : QDateTime::fromString(text, Qt::ISODate);
}

bool fitsColumn(ColumnType type, const QJsonValue& value) {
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
            return value.isString() && readTimestamp(value.toString()).isValid();
    }
    return false;
}

}  // namespace corvane::backend
