#pragma once
// What this computer knows one account's asset bucket holds: for each object key it uploaded there or
// downloaded from there, the size and SHA-256 of the bytes. A push skips a file the bucket already holds
// unchanged, so it costs one request per changed file instead of one per file. Kept in one file of the data
// folder, one entry per account (backend address and row id), so one account's knowledge never spares an
// upload to another's bucket. Used by one sync job at a time, on its thread.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace corvane::services::sync {

class AssetRecord {
public:
    /// Reads the record of `account` from `path`; a missing or unreadable file knows nothing.
    AssetRecord(QString path, QString account);

    /// True when the bucket is known to hold exactly `bytes` under `key`.
    bool holds(const QString& key, const QByteArray& bytes) const;
    /// Notes that the bucket now holds `bytes` under `key` (after an upload it accepted or a download).
    void note(const QString& key, const QByteArray& bytes);
    /// Forgets every key not noted since this record was read: for when the bucket may have been emptied.
    void keepOnlyThisRun();
    /// Writes the record back whole when it changed, keeping the other accounts' entries; a failed write
    /// is ignored (the next push then uploads again what it does not know).
    void save();

private:
    struct Held {
        qint64 size = 0;
        QByteArray sha256;
        bool operator==(const Held&) const = default;
    };
    static Held heldOf(const QByteArray& bytes);

    QString m_path;
    QString m_account;
    QHash<QString, Held> m_held;
    QSet<QString> m_notedThisRun;
    bool m_changed = false;
};

}  // namespace corvane::services::sync
