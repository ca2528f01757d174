#pragma once
// The soak's backend: the corvane-backend program of this build on a free port, with a data folder of its
// own, one signed-up account, and a faults file that makes it answer a share of the settings row's and the
// asset bucket's requests with server errors, refusals, cut answers and silence. Owned by the soak's driver
// on the main thread; the program is killed when this goes.

#include "services/BackendConfig.h"
#include "store/core/StoreRecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test::soak {

class SoakBackend {
public:
    /// Starts the program in `folder` (created) with faults off, and signs up an account.
    static std::expected<std::unique_ptr<SoakBackend>, QString> start(const QString& folder);
    ~SoakBackend();

    services::BackendConfig config() const { return m_config; }
    const QString& rowID() const { return m_rowID; }
    const QByteArray& accessToken() const { return m_token; }

    /// From now on `share` (0 to 1) of the row's and the bucket's requests get a fault; 0 switches them off.
    /// The seed makes the faults the same for the same order of requests. `holdMs` is how long a request
    /// answered with silence is held before its connection is closed.
    void setFaults(double share, quint32 seed, int holdMs);
    /// From now on the next read of the settings row is answered 503, and no other request gets a fault.
    void failNextRowRead();
    /// Answers every request for the row with 503 until the faults are set again: nothing reaches the row.
    void refuseRowRequests();
    /// From now on the storage refuses (403), for good, every upload of an object whose path matches `glob` (as
    /// the faults file's globs: "*/rooms/Refused-*"), whatever other faults are on or off.
    void refuseUploads(const QString& glob);
    /// How many faults the backend has injected so far (the lines it wrote for them).
    int injectedFaults() const;

    /// The payload of the account's row, read with faults off; why not when it cannot be read.
    std::expected<store::SyncPayload, QString> rowPayload() const;
    /// Takes `keys` out of the settings of the account's row, its date kept: a hand edit, or a broken client's
    /// write. Read and written with faults off; why not when it could not.
    std::expected<void, QString> stripRowKeys(const QStringList& keys);
    /// The keys of the settings record every version writes that the account's row lacks, read with faults off.
    std::expected<std::vector<std::string>, QString> rowLacks() const;
    /// The bytes the account's bucket holds under `key` ("rooms/Room-3.jpg", below the account's folder), read
    /// with faults off; none when it holds nothing there; why not when it cannot be read.
    std::expected<std::optional<QByteArray>, QString> object(const QString& key) const;

private:
    SoakBackend() = default;
    bool writeFaults(const QByteArray& json) const;
    /// Writes the faults file with `rules` after the refusal of `refuseUploads`, when set.
    void writeRules(const QJsonArray& rules, std::optional<quint32> seed = std::nullopt);
    /// The account's row as the table gives it ("data", "updated_at").
    std::expected<QJsonObject, QString> rawRow() const;

    QString m_folder;
    QString m_faultsFile;
    QString m_logFile;
    QProcess m_process;
    services::BackendConfig m_config;
    QString m_rowID;
    QByteArray m_token;
    QString m_refusedGlob;
};

}  // namespace corvane::test::soak
