#pragma once
// The tables below "/rest/v1/", in the manner of a PostgREST service: GET with "eq." filters and a
// "select" list, POST inserts (the upsert that "Prefer: resolution=merge-duplicates" asks for, or a plain
// insert that refuses an existing key), and PATCH, which changes the rows its "eq." filters match: a write
// made only over the copy a client read, when it filters on that copy's date. Rows are JSON objects kept
// in the database, checked against TableSchema, and every read and write is held to the table's access
// rule for the caller. Made by BackendService for one request, on its worker.

#include "core/BackendConfig.h"
#include "core/Database.h"
#include "core/HttpMessage.h"
#include "core/Identity.h"
#include "core/TableSchema.h"

namespace corvane::backend {

class RestTables {
public:
    RestTables(Database& db, const BackendConfig& config) : m_db(db), m_config(config) {}

    /// Answers a request on the table named `table`.
    Response handle(const Request& request, const QString& table, const Identity& who);

    /// Puts a row as the operator, outside every access rule (the release policy is written this way;
    /// no client request can). Merges into an existing row with the same key. False when the row does
    /// not fit the table.
    bool putAsOperator(const QString& table, const QJsonObject& row);

private:
    /// What became of one row a write offered.
    enum class Stored { added, merged, ignored, conflict };

    Response select(const Request& request, const TableSpec& spec, const Identity& who);
    Response insert(const Request& request, const TableSpec& spec, const Identity& who);
    /// Sets the columns of the body in every row of the caller's that all filters match, in one
    /// transaction, so two writes filtered on the same copy cannot both change it.
    Response update(const Request& request, const TableSpec& spec, const Identity& who);
    /// Whether a row `who` adds names, in its own-object column, only an object `who` added: a breach is
    /// refused as the hosted deployment's row security refuses it, as one of the table's bounds is.
    bool withinRules(const TableSpec& spec, const QJsonObject& row, const Identity& who);
    /// Stores one checked row under `owner`; an existing row with its key is merged when `merge`, left
    /// alone when `ignore`, and otherwise a conflict. `row` becomes the row as stored.
    Stored store(const TableSpec& spec, const QString& owner, QJsonObject& row, bool merge, bool ignore);
    /// Replaces the stored row under `owner` and `key` with `row`.
    void rewrite(const TableSpec& spec, const QString& owner, const QString& key, const QJsonObject& row);

    Database& m_db;
    const BackendConfig& m_config;
};

}  // namespace corvane::backend
