/*
 * Reads and writes the rows of the users table and shapes an account for JSON answers. Both
 * lookups select the same columns and pass their statement to one(), which turns the first row
 * into a UserRecord. E-mail addresses are compared as given, so callers normalise them before
 * looking up or creating an account.
 */
#include "core/UserStore.h"

#include "core/HttpMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace corvane::backend {

namespace {
// The order is part of the contract: one() reads these columns by position, 0 to 6.
constexpr const char* kColumns = "id, email, password_hash, confirmed_at, metadata, created_at, updated_at";
}

// Takes over the statement and steps it once; no row means no account.
std::optional<UserRecord> UserStore::one(std::unique_ptr<Statement> stmt) {
    if (!stmt->step()) return std::nullopt;
    UserRecord u;
    u.id = stmt->text(0);
    u.email = stmt->text(1);
    u.passwordHash = stmt->text(2).toUtf8();
    // An unconfirmed account has a null here and keeps an empty optional, distinct from a time of
    // 0.
    if (!stmt->isNull(3)) u.confirmedAt = stmt->integer(3);
    // Text that does not parse as a JSON object yields empty metadata instead of failing the
    // lookup.
    u.metadata = QJsonDocument::fromJson(stmt->text(4).toUtf8()).object();
    u.createdAt = stmt->integer(5);
    u.updatedAt = stmt->integer(6);
    return u;
}

std::optional<UserRecord> UserStore::byEmail(const QString& normalisedEmail) {
    static const std::string sql = std::string("SELECT ") + kColumns + " FROM users WHERE email = ?";
    return one(m_db.query(sql.c_str(), normalisedEmail));
}

std::optional<UserRecord> UserStore::byId(const QString& id) {
    static const std::string sql = std::string("SELECT ") + kColumns + " FROM users WHERE id = ?";
    return one(m_db.query(sql.c_str(), id));
}

// The lookup and the insert share one transaction; a taken address returns before anything is
// written or committed.
bool UserStore::create(const UserRecord& u) {
    Database::Transaction tx(m_db);
    if (byEmail(u.email)) return false;
    auto stmt = m_db.query(
        "INSERT INTO users (id, email, password_hash, confirmed_at, metadata, created_at, updated_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)",
        u.id, u.email, QString::fromUtf8(u.passwordHash), Null{}, QString::fromUtf8(compactJson(u.metadata)),
        u.createdAt, u.updatedAt);
    // Replaces the null given for the fourth placeholder, and has to come before the first step.
    // Placeholders count from 1, whereas one() reads the same column as 3.
    if (u.confirmedAt) stmt->bind(4, *u.confirmedAt);
    while (stmt->step()) {
    }
    tx.commit();
    return true;
}

void UserStore::confirm(const QString& id, std::int64_t at) {
    // The null condition preserves the first confirmation: repeating the call changes neither
    // time.
    m_db.run("UPDATE users SET confirmed_at = ?, updated_at = ? WHERE id = ? AND confirmed_at IS NULL", at, at, id);
}

void UserStore::setPasswordHash(const QString& id, const QByteArray& hash, std::int64_t at) {
    m_db.run("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?", QString::fromUtf8(hash), at, id);
}

QString normaliseEmail(const QString& email) { return email.trimmed().toLower(); }

bool isPlausibleEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+$"));
    // The length is counted in QString's UTF-16 units, and the limit of 254 is itself allowed.
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

QJsonObject userJson(const UserRecord& u) {
    QJsonObject o{
        {QStringLiteral("id"), u.id},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("email"), u.email},
        {QStringLiteral("app_metadata"),
         QJsonObject{{QStringLiteral("provider"), QStringLiteral("email")},
                     {QStringLiteral("providers"), QJsonArray{QStringLiteral("email")}}}},
        {QStringLiteral("user_metadata"), u.metadata},
        {QStringLiteral("created_at"), isoTime(u.createdAt)},
        {QStringLiteral("updated_at"), isoTime(u.updatedAt)},
    };
    // An unconfirmed account's answer lacks this key altogether rather than carrying a null.
    if (u.confirmedAt) o.insert(QStringLiteral("email_confirmed_at"), isoTime(*u.confirmedAt));
    return o;
}

}  // namespace corvane::backend
