/*
 * Holds what the sign-in form contains and decides when it may be sent. Setters emit changed()
 * only when a value differs, so a view can write its text back without causing a loop. submit()
 * hands the fields to the account client, which keeps the messages and the busy flag; a change of
 * busy() emits no changed() here, though submitEnabled() depends on it.
 */
#include "ui/account/AuthGateState.h"

#include "services/AuthManager.h"
#include "services/TextRules.h"

namespace corvane::ui {

using services::trimSpacesAndTabs;

AuthGateState::AuthGateState(services::AuthManager& auth, QObject* parent) : QObject(parent), m_auth(auth) {}

namespace {

constexpr qsizetype kMinPasswordLength = 6;

}  // namespace

// Old messages are cleared before changed() goes out, so listeners do not read them with the new
// mode. The typed fields are kept.
void AuthGateState::setMode(AuthGateMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    clearMessages();
    Q_EMIT changed();
}

void AuthGateState::clearMessages() {
    if (m_auth.errorMessage()) m_auth.setErrorMessage(std::nullopt);
    if (m_auth.infoMessage()) m_auth.setInfoMessage(std::nullopt);
}

void AuthGateState::setText(QString& field, const QString& text) {
    if (field == text) return;
    field = text;
    Q_EMIT changed();
}

void AuthGateState::setFirstName(const QString& text) { setText(m_firstName, text); }
void AuthGateState::setLastName(const QString& text) { setText(m_lastName, text); }
void AuthGateState::setEmail(const QString& text) { setText(m_email, text); }
void AuthGateState::setCompany(const QString& text) { setText(m_company, text); }
void AuthGateState::setPassword(const QString& text) { setText(m_password, text); }

void AuthGateState::setAgreedToTerms(bool agreed) {
    if (agreed == m_agreedToTerms) return;
    m_agreedToTerms = agreed;
    Q_EMIT changed();
}

void AuthGateState::setShowingLegal(std::optional<LegalDoc> doc) {
    if (doc == m_showingLegal) return;
    m_showingLegal = doc;
    Q_EMIT changed();
}

// For logging in, a@b with a password of six characters is enough. Signing up also needs both
// names to hold more than spaces and tabs, and agreement to the terms; the company may stay empty.
bool AuthGateState::canSubmit() const {
    if (!m_email.contains(QLatin1Char('@'))) return false;
    if (services::characterCount(m_password) < kMinPasswordLength) return false;
    if (m_mode == AuthGateMode::logIn) return true;
    if (trimSpacesAndTabs(m_firstName).isEmpty() || trimSpacesAndTabs(m_lastName).isEmpty()) return false;
    return m_agreedToTerms;
}

bool AuthGateState::submitEnabled() const { return !m_auth.busy() && canSubmit(); }

// Does nothing while the client is busy or the form is incomplete. The password goes out exactly
// as typed, while the other fields are trimmed.
void AuthGateState::submit() {
    if (!submitEnabled()) return;
    if (m_mode == AuthGateMode::signUp)
        m_auth.signUp(trimSpacesAndTabs(m_firstName), trimSpacesAndTabs(m_lastName), trimSpacesAndTabs(m_email),
                      trimSpacesAndTabs(m_company), m_password);
    else
        m_auth.signIn(trimSpacesAndTabs(m_email), m_password);
}

void AuthGateState::sendReset() { m_auth.sendPasswordReset(m_email); }

QString AuthGateState::submitTitle() const {
    return m_mode == AuthGateMode::signUp ? QStringLiteral("Create account") : QStringLiteral("Log in");
}

QString AuthGateState::footerText() const {
    return m_mode == AuthGateMode::signUp
               ? QStringLiteral("Free during beta. Your account syncs your settings across your computers.")
               : QStringLiteral("Use the account you created on another computer.");
}

}  // namespace corvane::ui
