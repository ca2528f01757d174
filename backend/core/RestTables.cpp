#include "core/RestTables.h"

#include "core/Crypto.h"
#include "core/ObjectStorage.h"

#include <QJsonDocument>

#include <expected>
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

Response invalidJson() { return pgError(400, "PGRST102", QStringLiteral("Empty or invalid json")); }

bool ownedByAccount(const TableSpec& spec) { return spec.access == TableAccess::OwnRow; }

struct Filter {
    const Column* column;
    QString value;
};

// Whether a stored cell equals the text of an "eq." filter, compared by the column's type: a time stamp
// as the instant it names, to the microsecond, so the text a row was written with and the service's own
// spelling of that instant both match it.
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
            const auto w = timestampMicros(wanted);
            return w && timestampMicros(cell.toString()) == w;
        }
        case ColumnType::Json: {
            const auto parsed = parseJson(wanted.toUtf8());
            return parsed && *parsed == cell;
        }
    }
    return false;
}

/// The row a stored body holds.
QJsonObject storedRow(const QString& body) { return QJsonDocument::fromJson(body.toUtf8()).object(); }

/// Sets each column of `values` in `row`, keeping the columns it does not name.
void setColumns(QJsonObject& row, const QJsonObject& values) {
    for (auto it = values.begin(); it != values.end(); ++it) row.insert(it.key(), it.value());
}

bool matchesAll(const QJsonObject& row, const QList<Filter>& filters) {
    for (const Filter& f : filters)
        if (!cellEquals(*f.column, row.value(f.column->name), f.value)) return false;
    return true;
}

/// The columns a "select" list names (all of them when it is absent or "*").
std::expected<QList<const Column*>, Response> selectedColumns(const Request& request, const TableSpec& spec) {
    QList<const Column*> shown;
    const QString selectList = request.queryValue(QStringLiteral("select")).value_or(QStringLiteral("*")).trimmed();
    if (selectList == QLatin1String("*")) {
        for (const Column& c : spec.columns) shown.append(&c);
        return shown;
    }
    for (const QString& raw : selectList.split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        const Column* c = spec.column(name);
        if (!c) return std::unexpected(unknownColumn(spec, name));
        shown.append(c);
    }
    return shown;
}

/// The "eq." filters of the query: every item but "select". A date that is no time stamp is refused, as
/// the database refuses to compare with it, rather than matching nothing.
std::expected<QList<Filter>, Response> filtersOf(const Request& request, const TableSpec& spec) {
    QList<Filter> filters;
    for (const auto& [key, value] : request.query) {
        if (key == QLatin1String("select")) continue;
        const Column* c = spec.column(key);
        if (!c) return std::unexpected(unknownColumn(spec, key));
        if (!value.startsWith(QLatin1String("eq.")))
            return std::unexpected(
                pgError(400, "PGRST100", QStringLiteral("\"failed to parse filter (%1)\"").arg(value)));
        const QString wanted = value.mid(3);
        if (c->type == ColumnType::Timestamp && !timestampMicros(wanted))
            return std::unexpected(
                pgError(400, "22007",
                        QStringLiteral("invalid input syntax for type timestamp with time zone: \"%1\"").arg(wanted)));
        filters.append({c, wanted});
    }
    return filters;
}

QJsonObject projected(const QJsonObject& row, const QList<const Column*>& shown) {
    QJsonObject out;
    for (const Column* c : shown) {
        const QJsonValue v = row.value(c->name);
        out.insert(c->name, v.isUndefined() ? QJsonValue() : v);
    }
    return out;
}

/// Why a row sent by a client does not fit the table (a column it lacks, one the server sets, a value of
/// the wrong type), or none.
std::optional<Response> rowRefusal(const TableSpec& spec, const QJsonObject& row, bool updating) {
    for (auto it = row.begin(); it != row.end(); ++it) {
        const Column* c = spec.column(it.key());
        if (!c)
            return pgError(
                400, "PGRST204",
                QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(it.key(), spec.name));
        if (c->generated)
            return pgError(400, "428C9",
                           updating
                               ? QStringLiteral("column \"%1\" can only be updated to DEFAULT").arg(c->name)
                               : QStringLiteral("cannot insert a non-DEFAULT value into column \"%1\"").arg(c->name));
        if (!fitsColumn(c->type, it.value()))
            return pgError(400, "22P02", QStringLiteral("invalid input for column \"%1\"").arg(c->name));
    }
    return std::nullopt;
}

/// A request's body: its text, and the JSON it holds.
struct Body {
    QByteArray text;
    QJsonValue json;
};

std::expected<Body, Response> bodyJson(const Request& request) {
    auto body = request.wholeBody();
    if (!body) return std::unexpected(pgError(500, "XX000", QStringLiteral("The request body cannot be read")));
    auto json = parseJson(*body);
    if (!json) return std::unexpected(invalidJson());
    return Body{std::move(*body), std::move(*json)};
}

/// The rows of a body: one object, or an array of objects.
std::expected<QList<QJsonObject>, Response> rowsOf(const QJsonValue& json) {
    QList<QJsonObject> rows;
    if (json.isObject()) rows.append(json.toObject());
    for (const QJsonValue& v : json.toArray()) {
        if (!v.isObject()) return std::unexpected(invalidJson());
        rows.append(v.toObject());
    }
    return rows;
}

/// What a request's "Prefer" header asks for.
struct Preferences {
    bool merge = false;           ///< resolution=merge-duplicates
    bool ignore = false;          ///< resolution=ignore-duplicates
    bool representation = false;  ///< return=representation: the rows written come back
    bool exactCount = false;      ///< count=exact: "Content-Range" gives the number of rows
};

Preferences preferencesOf(const Request& request) {
    std::set<QByteArray> tokens;
    for (const QByteArray& token : request.header("prefer").split(',')) tokens.insert(token.trimmed());
    return {tokens.contains("resolution=merge-duplicates"), tokens.contains("resolution=ignore-duplicates"),
            tokens.contains("return=representation"), tokens.contains("count=exact")};
}

/// The "Content-Range" of an answer about `count` rows, as PostgREST writes it: the range of rows
/// ("0-2", "*" for none) over the total, which is "*" unless an exact count was asked for.
QByteArray contentRange(qsizetype count, bool exact) {
    const QByteArray range = count > 0 ? "0-" + QByteArray::number(count - 1) : QByteArray("*");
    return range + '/' + (exact ? QByteArray::number(count) : QByteArray("*"));
}

}  // namespace

bool RestTables::withinRules(const TableSpec& spec, const QJsonObject& row, const Identity& who) {
    if (spec.ownObjectColumn.isEmpty()) return true;
    const QJsonValue named = row.value(spec.ownObjectColumn);
    return named.isUndefined() || named.isNull() || ObjectStorage::addedBy(m_db, named.toString(), who.userId);
}

Response RestTables::handle(const Request& request, const QString& table, const Identity& who) {
    const TableSpec* spec = findTable(table);
    if (!spec)
        return pgError(404, "PGRST205",
                       QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
    if (request.method == "GET") return select(request, *spec, who);
    if (request.method == "POST") return insert(request, *spec, who);
    if (request.method == "PATCH") return update(request, *spec, who);
    return pgError(405, "PGRST117",
                   QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(request.method)));
}

Response RestTables::select(const Request& request, const TableSpec& spec, const Identity& who) {
    if (spec.access == TableAccess::InsertOnly) return permissionDenied(who, spec);
    if (ownedByAccount(spec) && !who.isUser()) return permissionDenied(who, spec);
    const auto shown = selectedColumns(request, spec);
    if (!shown) return shown.error();
    const auto filters = filtersOf(request, spec);
    if (!filters) return filters.error();

    const QString owner = ownedByAccount(spec) ? who.userId : QString();
    auto rows = m_db.query("SELECT body FROM rest_rows WHERE table_name = ? AND owner = ? ORDER BY created_at, rowid",
                           spec.name, owner);
    QJsonArray out;
    while (rows->step()) {
        const QJsonObject row = storedRow(rows->text(0));
        if (matchesAll(row, *filters)) out.append(projected(row, *shown));
    }
    return Response::json(200, out);
}

Response RestTables::insert(const Request& request, const TableSpec& spec, const Identity& who) {
    if (spec.access == TableAccess::PublicRead) return permissionDenied(who, spec);
    if (spec.writableBySignedInOnly() && !who.isUser()) return permissionDenied(who, spec);
    const Preferences prefer = preferencesOf(request);
    // Returning the rows reads them, which nobody may do in an insert-only table: the whole insert fails.
    if (prefer.representation && spec.access == TableAccess::InsertOnly) return permissionDenied(who, spec);
    const auto shown = selectedColumns(request, spec);
    if (!shown) return shown.error();

    const auto body = bodyJson(request);
    if (!body) return body.error();
    const auto rows = rowsOf(body->json);
    if (!rows) return rows.error();
    // As the database answers a statement over its limit: program_limit_exceeded, which PostgREST sends as 413.
    if (spec.mostRowsAtOnce > 0 && rows->size() > spec.mostRowsAtOnce)
        return pgError(
            413, "54000",
            QStringLiteral("one request adds at most %1 rows to %2").arg(spec.mostRowsAtOnce).arg(spec.name));
    const bool withinBounds = !spec.withinBounds || spec.withinBounds(body->text);
    for (const QJsonObject& row : *rows) {
        if (auto refused = rowRefusal(spec, row, false)) return *refused;
        if (!withinBounds || !withinRules(spec, row, who)) return policyViolation(who, spec);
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
    QJsonArray written;
    for (QJsonObject row : *rows) {
        if (spec.addedBySignedIn) row.insert(QStringLiteral("user_id"), who.userId);
        const Stored stored = store(spec, owner, row, prefer.merge, prefer.ignore);
        if (stored == Stored::conflict) {
            const QString key = row.value(spec.keyColumn).toString();
            return pgError(409, "23505",
                           QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(spec.name),
                           QStringLiteral("Key (%1)=(%2) already exists.").arg(spec.keyColumn, key));
        }
        if (stored != Stored::ignored) written.append(projected(row, *shown));
    }
    tx.commit();
    return prefer.representation ? Response::json(201, written) : Response::empty(201);
}

Response RestTables::update(const Request& request, const TableSpec& spec, const Identity& who) {
    // Only an account's own rows change through the API; the other tables are read-only or insert-only.
    if (!ownedByAccount(spec) || !who.isUser()) return permissionDenied(who, spec);
    const auto shown = selectedColumns(request, spec);
    if (!shown) return shown.error();
    const auto filters = filtersOf(request, spec);
    if (!filters) return filters.error();
    // A write that names no rows would change every one the caller may reach.
    if (filters->isEmpty()) return pgError(400, "21000", QStringLiteral("UPDATE requires a WHERE clause"));

    const auto body = bodyJson(request);
    if (!body) return body.error();
    // The columns to set: one object, not a list of rows.
    if (!body->json.isObject()) return invalidJson();
    const QJsonObject changes = body->json.toObject();
    if (auto refused = rowRefusal(spec, changes, true)) return *refused;
    // A row stays under its account's key.
    if (changes.contains(spec.keyColumn) && changes.value(spec.keyColumn).toString() != who.userId)
        return policyViolation(who, spec);

    Database::Transaction tx(m_db);
    QList<std::pair<QString, QJsonObject>> changed;
    if (!changes.isEmpty()) {
        auto stored = m_db.query(
            "SELECT row_key, body FROM rest_rows WHERE table_name = ? AND owner = ? ORDER BY created_at, rowid",
            spec.name, who.userId);
        while (stored->step()) {
            QJsonObject row = storedRow(stored->text(1));
            if (!matchesAll(row, *filters)) continue;
            setColumns(row, changes);
            changed.append({stored->text(0), row});
        }
    }
    QJsonArray out;
    for (const auto& [key, row] : changed) {
        rewrite(spec, who.userId, key, row);
        out.append(projected(row, *shown));
    }
    tx.commit();

    const Preferences prefer = preferencesOf(request);
    Response response = prefer.representation ? Response::json(200, out) : Response::empty(204);
    response.headers.append({QByteArray("Content-Range"), contentRange(changed.size(), prefer.exactCount)});
    return response;
}

RestTables::Stored RestTables::store(const TableSpec& spec, const QString& owner, QJsonObject& row, bool merge,
                                     bool ignore) {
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
            if (ignore) return Stored::ignored;
            if (!merge) return Stored::conflict;
            QJsonObject merged = storedRow(existing->text(0));
            existing.reset();
            setColumns(merged, row);
            rewrite(spec, owner, key, merged);
            row = merged;
            return Stored::merged;
        }
    }
    m_db.run("INSERT INTO rest_rows (table_name, owner, row_key, body, created_at) VALUES (?, ?, ?, ?, ?)", spec.name,
             owner, key, QString::fromUtf8(compactJson(row)), now);
    return Stored::added;
}

void RestTables::rewrite(const TableSpec& spec, const QString& owner, const QString& key, const QJsonObject& row) {
    m_db.run("UPDATE rest_rows SET body = ? WHERE table_name = ? AND owner = ? AND row_key = ?",
             QString::fromUtf8(compactJson(row)), spec.name, owner, key);
}

bool RestTables::putAsOperator(const QString& table, const QJsonObject& row) {
    const TableSpec* spec = findTable(table);
    if (!spec || spec->access == TableAccess::InsertOnly || ownedByAccount(*spec)) return false;
    if (rowRefusal(*spec, row, false)) return false;
    if (row.value(spec->keyColumn).toString().isEmpty()) return false;
    Database::Transaction tx(m_db);
    QJsonObject stored = row;
    store(*spec, QString(), stored, true, false);
    tx.commit();
    return true;
}

}  // namespace corvane::backend
