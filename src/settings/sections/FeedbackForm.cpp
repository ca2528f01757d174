/*
 * Holds the state behind the feedback section and sends it through a replaceable sender. Typing
 * arrives by setText, submit starts a send, and finish records the outcome; each announces its
 * change with changed(), after which a view reads the state again.
 */
#include "settings/sections/FeedbackForm.h"

#include "platform/Text.h"
#include "services/AuthManager.h"
#include "services/Feedback.h"
#include "services/Future.h"
#include "settings/kit/SettingsPage.h"

#include <QLocale>
#include <QNetworkAccessManager>

namespace corvane::settings {

FeedbackForm::FeedbackForm(SettingsPage& page) : m_context(page.context()) {
    // The network manager is made on the first real send and is a child of the form, so later
    // sends share it.
    m_send = [this](const QString& message, const QString& name, const QString& email) {
        if (!m_network) m_network = new QNetworkAccessManager(this);
        return services::sendFeedback(*m_network, services::BackendConfig::current(), message, name, email);
    };
}

void FeedbackForm::setText(const QString& text) {
    // Stops the loop with an editor that writes back the text it has just been given.
    if (text == m_text) return;
    m_text = text;
    Q_EMIT changed();
}

bool FeedbackForm::canSend() const {
    const QString message = platform::trimSpacesAndTabs(m_text);
    return !m_sending && !message.isEmpty() &&
           services::feedbackMessageLength(message) <= services::kFeedbackMessageLimit;
}

std::optional<QString> FeedbackForm::lengthNotice() const {
    const qsizetype over =
        services::feedbackMessageLength(platform::trimSpacesAndTabs(m_text)) - services::kFeedbackMessageLimit;
    // Text exactly at the limit gives 0 and no notice; one beyond gives 1 and the singular
    // "character".
    if (over <= 0) return std::nullopt;
    const QLocale locale;
    return QStringLiteral("This is %1 %2 longer than feedback can hold (%3). Shorten it to send it.")
        .arg(locale.toString(qlonglong(over)), over == 1 ? QStringLiteral("character") : QStringLiteral("characters"),
             locale.toString(qlonglong(services::kFeedbackMessageLimit)));
}

void FeedbackForm::submit() {
    if (!canSend()) return;
    // Set before the request goes out, so a second submit meanwhile stops at canSend.
    m_sending = true;
    m_result.reset();
    Q_EMIT changed();
    QString name, email;
    if (m_context.auth && m_context.auth->state().isAuthenticated()) {
        const services::UserProfile& profile = m_context.auth->state().profile;
        name = profile.displayName();
        email = profile.email;
    }
    // The answer comes back to this form, which lives as long as the page; a page left meanwhile drops it.
    services::then(m_send(platform::trimSpacesAndTabs(m_text), name, email), this,
                   [this](const std::expected<void, services::BackendError>& sent) { finish(sent.has_value()); });
}

void FeedbackForm::finish(bool sent) {
    // All state is settled before the one changed() below.
    if (sent) m_text.clear();
    m_result = sent ? QStringLiteral("Thanks! Your feedback was sent.")
                    : QStringLiteral("Couldn't send right now \u2014 please try again.");
    m_sending = false;
    Q_EMIT changed();
}

}  // namespace corvane::settings
