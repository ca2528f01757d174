/*
 * Keeps the current tokens in memory, where readers get them at once, and brings the backing store
 * into line afterwards. Loading asks the secret service first, then the fallback file, then the
 * plain preferences, and the service's answer also decides which backend is used. Changes only
 * mark the state dirty; writeNext is the single writer and starts once loading is done. Any
 * failure of the secret service other than a missing entry moves the store to the file, where the
 * newest tokens are written instead.
 */
#include "services/KeychainTokenStore.h"

#include "model/Json.h"
#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "services/Future.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace corvane::services {
namespace {

const QString kEntry = QStringLiteral("vmv.auth.tokens");
const QString kPlainAccessToken = QStringLiteral("vmv.auth.accessToken");
const QString kPlainRefreshToken = QStringLiteral("vmv.auth.refreshToken");

std::atomic_bool g_fallbackLogged{false};

struct JobResult {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

/// Starts `job` (which deletes itself afterwards); the future holds what it answered.
QFuture<JobResult> runJob(QKeychain::Job* job) {
    job->setAutoDelete(true);
    // Read inside the signal: the job deletes itself right after it.
    QFuture<JobResult> result =
        QtFuture::connect(job, &QKeychain::Job::finished).then(QtFuture::Launch::Sync, [](QKeychain::Job* done) {
            JobResult out{done->error(), done->errorString(), {}};
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done)) out.text = read->textData();
            return out;
        });
    // Started only once the connection exists, so that even a job that finishes at once is heard.
    job->start();
    return result;
}

}  // namespace

KeychainTokenStore::KeychainTokenStore(QString fallbackFile, platform::Preferences* preferences, QString service)
    : m_fallbackFile(std::move(fallbackFile)),
      m_preferences(preferences),
      m_service(std::move(service)),
      m_guard(std::make_unique<QObject>()) {}

// m_guard is the last member and so is destroyed first: no continuation can run on a store whose
// other members are already gone.
KeychainTokenStore::~KeychainTokenStore() = default;

QString KeychainTokenStore::defaultFallbackFile() {
    return QFileInfo(platform::Preferences::standard().fileName())
        .absoluteDir()
        .filePath(QStringLiteral("Corvane View Tokens.json"));
}

QFuture<void> KeychainTokenStore::load() {
    if (m_loaded) return readyFuture();
    if (m_loading.isValid() && !m_loading.isFinished()) return m_loading;
    m_loading = then(readAll(), m_guard.get(), [this] {
        // Set before the check below, because changed() writes nothing until then; what was
        // changed or taken over during the load goes out now.
        m_loaded = true;
        if (m_dirty && !m_writing) writeNext();
    });
    return m_loading;
}

QFuture<void> KeychainTokenStore::readAll() {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(kEntry);
    return then(runJob(job), m_guard.get(), [this](const JobResult& read) {
        std::optional<SessionTokens> found;
        if (read.error == QKeychain::NoError) {
            m_backend = Backend::Keychain;
            // An entry that does not parse counts as none, so the older places are still searched.
            if (auto parsed = json::parse<SessionTokens>(read.text.toUtf8())) found = *parsed;
        } else if (read.error == QKeychain::EntryNotFound) {
            // A missing entry still proves that the secret service answers.
            m_backend = Backend::Keychain;
        } else {
            switchToFile(read.errorString);
        }
        // Tokens an earlier run left in the file (no secret service then) or in the plain preferences are
        // taken over. Clear text in the preferences goes at once; the file once the secret service holds them.
        bool takenOver = false;
        if (!found) {
            found = readFile();
            // With the file as backend, tokens found in it are already where they belong and need
            // no new write.
            takenOver = found && m_backend == Backend::Keychain;
        }
        // Called even when tokens were found, because it also removes the clear text.
        const std::optional<SessionTokens> plain = takePlainPreferences();
        if (!found && plain) {
            found = plain;
            takenOver = true;
        }
        if (m_changedWhileLoading) return;  // a newer store() or clear() already decided
        m_tokens = found;
        if (takenOver || plain) m_dirty = true;
    });
}

void KeychainTokenStore::store(const SessionTokens& tokens) {
    m_tokens = tokens;
    changed();
}

void KeychainTokenStore::clear() {
    m_tokens.reset();
    // Gone from disk at once; the secret service follows in order.
    QFile::remove(m_fallbackFile);
    if (m_preferences) {
        m_preferences->remove(kPlainAccessToken);
        m_preferences->remove(kPlainRefreshToken);
        m_preferences->sync();
    }
    changed();
}

void KeychainTokenStore::changed() {
    if (!m_loaded && m_loading.isValid()) m_changedWhileLoading = true;
    m_dirty = true;
    if (m_loaded && !m_writing) writeNext();
}

// At most one keychain job runs at a time. m_dirty is cleared before each write, so a change made
// meanwhile sets it again and the continuation goes round once more with the newest value. If A is
// being written while B and then C are stored, the writes are A and C; B is skipped.
void KeychainTokenStore::writeNext() {
    m_writing = true;
    while (m_dirty && m_backend == Backend::File) {
        m_dirty = false;
        writeFile(m_tokens);
        takePlainPreferences();
    }
    if (!m_dirty) {
        m_writing = false;
        return;
    }
    m_dirty = false;
    // m_tokens may change while the job runs, so whether this job writes or removes is fixed here
    // and passed on to its continuation.
    const std::optional<SessionTokens> snapshot = m_tokens;
    QKeychain::Job* job = nullptr;
    if (snapshot) {
        auto* write = new QKeychain::WritePasswordJob(m_service);
        write->setKey(kEntry);
        write->setTextData(QString::fromUtf8(json::serialize(*snapshot).value_or(QByteArray())));
        job = write;
    } else {
        auto* remove = new QKeychain::DeletePasswordJob(m_service);
        remove->setKey(kEntry);
        job = remove;
    }
    then(runJob(job), m_guard.get(), [this, removing = !snapshot](const JobResult& result) {
        // Removing an entry that is not there has reached its goal. The file is deleted only now,
        // so tokens in it are not lost if the keychain write fails.
        if (result.error == QKeychain::NoError || (removing && result.error == QKeychain::EntryNotFound)) {
            QFile::remove(m_fallbackFile);
            takePlainPreferences();
        } else {
            switchToFile(result.errorString);
            // The value did not reach the keychain, so the call below writes it to the file.
            m_dirty = true;
        }
        writeNext();
    });
}

void KeychainTokenStore::switchToFile(const QString& reason) {
    // Only readAll chooses the keychain, so after a failed write the file stays in use for the
    // rest of this store's life.
    m_backend = Backend::File;
    if (!g_fallbackLogged.exchange(true))
        platform::logLine(QStringLiteral("Corvane: keychain failed: ") + reason +
                          QStringLiteral(" (the sign-in is kept in \"") + m_fallbackFile +
                          QStringLiteral("\", readable only by this user)"));
}

std::optional<SessionTokens> KeychainTokenStore::takePlainPreferences() {
    if (!m_preferences) return std::nullopt;
    const QString access = m_preferences->stringValue(kPlainAccessToken);
    const QString refresh = m_preferences->stringValue(kPlainRefreshToken);
    if (!m_preferences->contains(kPlainAccessToken) && !m_preferences->contains(kPlainRefreshToken))
        return std::nullopt;
    m_preferences->remove(kPlainAccessToken);
    m_preferences->remove(kPlainRefreshToken);
    m_preferences->sync();
    // Both keys are gone by now either way. An access token without a refresh token is dropped,
    // while a refresh token with an empty access token is still taken over.
    if (refresh.isEmpty()) return std::nullopt;
    return SessionTokens{access, refresh};
}

std::optional<SessionTokens> KeychainTokenStore::readFile() const {
    QFile file(m_fallbackFile);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    auto parsed = json::parse<SessionTokens>(file.readAll());
    if (!parsed) return std::nullopt;
    return *parsed;
}

void KeychainTokenStore::writeFile(const std::optional<SessionTokens>& tokens) const {
    if (!tokens) {
        QFile::remove(m_fallbackFile);
        return;
    }
    const auto text = json::serialize(*tokens);
    QDir().mkpath(QFileInfo(m_fallbackFile).absolutePath());
    // Private before a single byte of the secret is written.
    auto written = text ? platform::writeFileAtomically(m_fallbackFile, *text, platform::FileAccess::ownerOnly)
                        : std::expected<void, QString>(std::unexpected(text.error().text()));
    if (!written) platform::logLine(QStringLiteral("Corvane: storeTokens failed: ") + written.error());
}

}  // namespace corvane::services
