#pragma once
// The tokens in the desktop's secret service (through qtkeychain), as one entry of the service
// "Corvane View". Where no secret service runs, they go to a file that only this user may read (0600),
// which the log says once. Tokens an earlier run left in that file or in the plain preferences are moved
// into the secret service when it works, and `clear` removes them from all three places. Owned by the
// account client; main thread.

#include "platform/Preferences.h"
#include "services/TokenStore.h"

#include <QFuture>

#include <memory>

namespace corvane::services {

class KeychainTokenStore : public TokenStore {
public:
    /// `fallbackFile`: where the tokens go without a secret service; `preferences`: the plain store whose
    /// "vmv.auth.accessToken" and "vmv.auth.refreshToken" are taken over and removed.
    explicit KeychainTokenStore(QString fallbackFile = defaultFallbackFile(),
                                platform::Preferences* preferences = &platform::Preferences::standard(),
                                QString service = QStringLiteral("Corvane View"));
    ~KeychainTokenStore() override;

    QFuture<void> load() override;
    std::optional<SessionTokens> tokens() const override { return m_tokens; }
    void store(const SessionTokens& tokens) override;
    void clear() override;

    /// True once the secret service has failed and the file is used instead.
    bool usesFallbackFile() const { return m_backend == Backend::File; }
    /// True while a write or removal has not yet reached the backing store.
    bool isWriting() const { return m_writing; }

    /// "Corvane View Tokens.json" beside the preferences file.
    static QString defaultFallbackFile();

private:
    enum class Backend { Unknown, Keychain, File };

    QFuture<void> readAll();
    /// Writes the newest value, then again while a newer one arrived meanwhile; `m_writing` until done.
    void writeNext();
    void changed();
    void switchToFile(const QString& reason);
    std::optional<SessionTokens> takePlainPreferences();
    std::optional<SessionTokens> readFile() const;
    /// Writes or removes the file; a failed write is logged with its reason and leaves the file as it was.
    void writeFile(const std::optional<SessionTokens>& tokens) const;

    QString m_fallbackFile;
    platform::Preferences* m_preferences;
    QString m_service;
    Backend m_backend = Backend::Unknown;
    std::optional<SessionTokens> m_tokens;
    bool m_loaded = false;
    /// The load in flight, which every caller of `load` meanwhile waits for.
    QFuture<void> m_loading;
    bool m_changedWhileLoading = false;
    bool m_dirty = false;
    bool m_writing = false;
    /// Keychain answers are taken only while the store lives.
    std::unique_ptr<QObject> m_guard;
};

}  // namespace corvane::services
