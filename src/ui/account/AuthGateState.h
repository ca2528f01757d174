#pragma once
// What the sign-in screen holds and decides, without a window: the mode, the typed texts, the agreement
// box, the legal document on show, when the form may be sent, and the calls it makes on the account
// client. Created with each sign-in screen and discarded with it; main thread.

#include "ui/account/LegalDoc.h"

#include <QObject>
#include <QString>

#include <optional>

namespace corvane::services {
class AuthManager;
}

namespace corvane::ui {

enum class AuthGateMode { signUp, logIn };

class AuthGateState : public QObject {
    Q_OBJECT
public:
    explicit AuthGateState(services::AuthManager& auth, QObject* parent = nullptr);

    services::AuthManager& auth() const { return m_auth; }

    AuthGateMode mode() const { return m_mode; }
    /// A change of mode empties the account client's error and information messages.
    void setMode(AuthGateMode mode);

    const QString& firstName() const { return m_firstName; }
    const QString& lastName() const { return m_lastName; }
    const QString& email() const { return m_email; }
    const QString& company() const { return m_company; }
    const QString& password() const { return m_password; }
    bool agreedToTerms() const { return m_agreedToTerms; }
    const std::optional<LegalDoc>& showingLegal() const { return m_showingLegal; }
    /// Typing leaves the account client's messages alone: a notice such as the one asking to confirm the
    /// e-mail address must stay readable while the person types.
    void setFirstName(const QString& text);
    void setLastName(const QString& text);
    void setEmail(const QString& text);
    void setCompany(const QString& text);
    void setPassword(const QString& text);
    void setAgreedToTerms(bool agreed);
    void setShowingLegal(std::optional<LegalDoc> doc);

    /// The enabling rule: an "@" in the e-mail, six characters of password, and in sign-up mode both
    /// names (spaces and tabs trimmed) and the agreement.
    bool canSubmit() const;
    /// Whether the submit button reacts: the rule holds and the account client is not busy. A form that
    /// breaks the rule is told only by the dimmed button, never in words.
    bool submitEnabled() const;

    /// Sends the form in the current mode (trimmed names and e-mail, the password as typed). Does nothing
    /// unless `submitEnabled()`.
    void submit();
    /// Asks for a password-reset e-mail for the e-mail field exactly as typed; never refused here.
    void sendReset();

    /// "Create account" or "Log in".
    QString submitTitle() const;
    QString footerText() const;

Q_SIGNALS:
    void changed();

private:
    void setText(QString& field, const QString& text);
    void clearMessages();

    services::AuthManager& m_auth;
    AuthGateMode m_mode = AuthGateMode::signUp;
    QString m_firstName;
    QString m_lastName;
    QString m_email;
    QString m_company;
    QString m_password;
    bool m_agreedToTerms = false;
    std::optional<LegalDoc> m_showingLegal;
};

}  // namespace corvane::ui
