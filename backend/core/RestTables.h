#pragma once
// The tables below "/rest/v1/", in the manner of a PostgREST service: GET with "eq." filters and a
// "select" list, POST inserts, and the upsert that "Prefer: resolution=merge-duplicates" asks for. Rows
// are JSON objects kept in the database, checked against TableSchema, and every read and write is held
// to the table's access rule for the caller. Made by BackendService for one request, on its worker.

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
    Response select(const Request& request, const TableSpec& spec, const Identity& who);
    Response insert(const Request& request, const TableSpec& spec, const Identity& who);
    /// Stores one checked row under `owner`; an existing row with its key is merged when `merge`,
    /// left alone when `ignore`, and otherwise a conflict (false).
    bool store(const TableSpec& spec, const QString& owner, QJsonObject row, bool merge, bool ignore);

    Database& m_db;
    const BackendConfig& m_config;
};

}  // namespace corvane::backend
