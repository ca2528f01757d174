#include "core/RestTables.h"

#include "core/Crypto.h"

#include <QJsonDocument>

#include <set>

namespace corvane::backend {

namespace {

Response pgError(int status, const char* code, const QString& message, const QString& details = {}) {
    return Response::json(
        status, QJsonObject{{QStringLiteral("code"), QString::fromLatin1(code)},
                            {QStringLiteral("details"), details.isEmpty() ? QJsonValue() : QJsonValue(details)},
                            {QStringLiteral("hint"), QJsonValue()},
                            {QStringLiteral("message"), message}});
}

// As PostgREST answers a missing privilege: 401 to an anonymous caller, 403 to a signed-in one.
Response permissionDenied(const Identity& who, const TableSpec& spec) {
    return pgError(who.isUser() ? 403 : 401, "42501", QStringLiteral("permission denied for table %1").arg(spec.name));
}

Response policyViolation(const Identity& who, const TableSpec& spec) {
    return pgError(who.isUser() ? 403 : 401, "42501",
                   QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(spec.name));
}

Response unknownColumn(const TableSpec& spec, const QString& column) {
    return pgError(400, "42703", QStringLiteral("column %1.%2 does not exist").arg(spec.name, column));
}

bool ownedByAccount(const TableSpec& spec) { return spec.access == TableAccess::OwnRow; }

// Whether a stored cell equals the text of an "eq." filter, compared by the column's type.
bool cellEquals(const Column& column, const QJsonValue& cell, const QString& wanted) {
    if (cell.isNull() || cell.isUndefined()) return false;
    switch (column.type) {
        case ColumnType::Text:
            return cell.toString() == wanted;
        case ColumnType::Number: {
            bool ok = false;
            const double v = wanted.toDouble(&ok);
            return ok && cell.toDouble() == v;
        }
        case ColumnType::Boolean:
            return (cell.toBool() ? QLatin1String("true") : QLatin1String("false")) == wanted;
        case ColumnType::Timestamp: {
            const QDateTime w = readTimestamp(wanted);
            return w.isValid() && readTimestamp(cell.toString()) == w;
        }
        case ColumnType::Json: {
            const auto parsed = parseJson(wanted.toUtf8());
            return parsed && *parsed == cell;
        }
    }
    return false;
}

struct Filter {
    const Column* column;
    QString value;
};

}  // namespace

Response RestTables::handle(const Request& request, const QString& table, const Identity& who) {
    const TableSpec* spec = findTable(table);
    if (!spec)
        return pgError(404, "PGRST205",
                       QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
    if (request.method == "GET") return select(request, *spec, who);
    if (request.method == "POST") return insert(request, *spec, who);
    return pgError(405, "PGRST117",
                   QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(request.method)));
}

Response RestTables::select(const Request& request, const TableSpec& spec, const Identity& who) {
    if (spec.access == TableAccess::InsertOnly) return permissionDenied(who, spec);
    if (ownedByAccount(spec) && !who.isUser()) return permissionDenied(who, spec);

    QList<const Column*> shown;
    const QString selectList = request.queryValue(QStringLiteral("select")).value_or(QStringLiteral("*")).trimmed();
    if (selectList == QLatin1String("*")) {
        for (const Column& c : spec.columns) shown.append(&c);
    } else {
        for (const QString& raw : selectList.split(QLatin1Char(','))) {
            const QString name = raw.trimmed();
            const Column* c = spec.column(name);
            if (!c) return unknownColumn(spec, name);
            shown.append(c);
        }
    }
    QList<Filter> filters;
    for (const auto& [key, value] : request.query) {
        if (key == QLatin1String("select")) continue;
        const Column* c = spec.column(key);
        if (!c) return unknownColumn(spec, key);
        if (!value.startsWith(QLatin1String("eq.")))
            return pgError(400, "PGRST100", QStringLiteral("\"failed to parse filter (%1)\"").arg(value));
        filters.append({c, value.mid(3)});
    }

    const QString owner = ownedByAccount(spec) ? who.userId : QString();
    auto rows = m_db.query("SELECT body FROM rest_rows WHERE table_name = ? AND owner = ? ORDER BY created_at, rowid",
                           spec.name, owner);
    QJsonArray out;
    while (rows->step()) {
        const QJsonObject row = QJsonDocument::fromJson(rows->text(0).toUtf8()).object();
        bool keep = true;
        for (const Filter& f : filters) keep = keep && cellEquals(*f.column, row.value(f.column->name), f.value);
        if (!keep) continue;
        QJsonObject projected;
        for (const Column* c : shown) {
            const QJsonValue v = row.value(c->name);
            projected.insert(c->name, v.isUndefined() ? QJsonValue() : v);
        }
        out.append(projected);
    }
    return Response::json(200, out);
}

Response RestTables::insert(const Request& request, const TableSpec& spec, const Identity& who) {
    if (spec.access == TableAccess::PublicRead) return permissionDenied(who, spec);
    if (spec.writableBySignedInOnly() && !who.isUser()) return permissionDenied(who, spec);

    std::set<QString> prefer;
    for (const QByteArray& token : request.header("prefer").split(','))
        prefer.insert(QString::fromLatin1(token.trimmed()));
    const bool merge = prefer.contains(QStringLiteral("resolution=merge-duplicates"));
    const bool ignore = prefer.contains(QStringLiteral("resolution=ignore-duplicates"));

    const auto body = request.wholeBody();
    if (!body) return pgError(500, "XX000", QStringLiteral("The request body cannot be read"));
    const auto json = parseJson(*body);
    const Response invalidJson = pgError(400, "PGRST102", QStringLiteral("Empty or invalid json"));
    if (!json) return invalidJson;
    QList<QJsonObject> rows;
    if (json->isObject()) rows.append(json->toObject());
    for (const QJsonValue& v : json->toArray()) {
        if (!v.isObject()) return invalidJson;
        rows.append(v.toObject());
    }

    for (const QJsonObject& row : rows) {
        for (auto it = row.begin(); it != row.end(); ++it) {
            const Column* c = spec.column(it.key());
            if (!c)
                return pgError(400, "PGRST204",
                               QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                                   .arg(it.key(), spec.name));
            if (c->generated)
                return pgError(400, "428C9",
                               QStringLiteral("cannot insert a non-DEFAULT value into column \"%1\"").arg(c->name));
            if (!fitsColumn(c->type, it.value()))
                return pgError(400, "22P02", QStringLiteral("invalid input for column \"%1\"").arg(c->name));
        }
        if (spec.access == TableAccess::InsertOnly) continue;
        const QString key = row.value(spec.keyColumn).toString();
        if (key.isEmpty())
            return pgError(400, "23502",
                           QStringLiteral("null value in column \"%1\" of relation \"%2\" violates not-null constraint")
                               .arg(spec.keyColumn, spec.name));
        if (spec.access == TableAccess::OwnRow && key != who.userId) return policyViolation(who, spec);
    }

    const QString owner = ownedByAccount(spec) ? who.userId : QString();
    Database::Transaction tx(m_db);
    for (QJsonObject row : rows) {
        if (spec.addedBySignedIn) row.insert(QStringLiteral("user_id"), who.userId);
        if (!store(spec, owner, row, merge, ignore)) {
            const QString key = row.value(spec.keyColumn).toString();
            return pgError(409, "23505",
                           QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(spec.name),
                           QStringLiteral("Key (%1)=(%2) already exists.").arg(spec.keyColumn, key));
        }
    }
    tx.commit();
    return Response::empty(201);
}

bool RestTables::store(const TableSpec& spec, const QString& owner, QJsonObject row, bool merge, bool ignore) {
    const std::int64_t now = m_config.now();
    if (spec.access == TableAccess::InsertOnly) {
        // Rows of an insert-only table get a fresh key, so they can never meet, let alone replace, another.
        row.insert(QStringLiteral("id"), randomUuid());
        row.insert(QStringLiteral("created_at"), isoTime(now));
    }
    const QString key = row.value(spec.keyColumn).toString();
    if (spec.access != TableAccess::InsertOnly) {
        auto existing = m_db.query("SELECT body FROM rest_rows WHERE table_name = ? AND owner = ? AND row_key = ?",
                                   spec.name, owner, key);
        if (existing->step()) {
            if (ignore) return true;
            if (!merge) return false;
            QJsonObject merged = QJsonDocument::fromJson(existing->text(0).toUtf8()).object();
            existing.reset();
            for (auto it = row.begin(); it != row.end(); ++it) merged.insert(it.key(), it.value());
            m_db.run("UPDATE rest_rows SET body = ? WHERE table_name = ? AND owner = ? AND row_key = ?",
                     QString::fromUtf8(compactJson(merged)), spec.name, owner, key);
            return true;
        }
    }
    m_db.run("INSERT INTO rest_rows (table_name, owner, row_key, body, created_at) VALUES (?, ?, ?, ?, ?)", spec.name,
             owner, key, QString::fromUtf8(compactJson(row)), now);
    return true;
}

bool RestTables::putAsOperator(const QString& table, const QJsonObject& row) {
    const TableSpec* spec = findTable(table);
    if (!spec || spec->access == TableAccess::InsertOnly || ownedByAccount(*spec)) return false;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const Column* c = spec->column(it.key());
        if (!c || c->generated || !fitsColumn(c->type, it.value())) return false;
    }
    if (row.value(spec->keyColumn).toString().isEmpty()) return false;
    Database::Transaction tx(m_db);
    store(*spec, QString(), row, true, false);
    tx.commit();
    return true;
}

}  // namespace corvane::backend
