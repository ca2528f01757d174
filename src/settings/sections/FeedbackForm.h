#pragma once
// What the "Send feedback" section keeps while the page lives: the text typed so far, whether a message is
// being sent, and the line that tells how the last send went. A page object (SettingsPage::pageObject), so
// the typed text outlasts the section closing and goes with the page. Main thread.

#include "services/BackendRequest.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace corvane::settings {

class SettingsPage;
struct SettingsPageContext;

class FeedbackForm : public QObject {
    Q_OBJECT
public:
    /// Sends one message with the name and e-mail address it is signed with.
    using Sender = std::function<QFuture<std::expected<void, services::BackendError>>(
        const QString& message, const QString& name, const QString& email)>;

    /// The form of `page`, sending to the backend with the page's account for the signature.
    explicit FeedbackForm(SettingsPage& page);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    bool isSending() const { return m_sending; }
    /// How the last send went; none before the first and while one is under way.
    const std::optional<QString>& resultMessage() const { return m_result; }
    /// Whether "Send feedback" can act: not sending, and text left once spaces and tabs are trimmed, no longer
    /// than the feedback table stores (services::kFeedbackMessageLimit).
    bool canSend() const;
    /// While the text to send is longer than the feedback table stores, the line that says by how much; none
    /// otherwise. The text stays as typed: the person chooses what to cut.
    std::optional<QString> lengthNotice() const;

    /// Sends the typed text (spaces and tabs trimmed at both ends, line breaks kept), signed with the
    /// signed-in account's name and e-mail address (empty texts when nobody is signed in). Success empties
    /// the text; any failure keeps it. Either way the result line says so.
    void submit();
    /// Replaces how messages are sent (tests).
    void setSender(Sender sender) { m_send = std::move(sender); }

Q_SIGNALS:
    void changed();

private:
    void finish(bool sent);

    SettingsPageContext& m_context;
    Sender m_send;
    QNetworkAccessManager* m_network = nullptr;
    QString m_text;
    bool m_sending = false;
    std::optional<QString> m_result;
};

}  // namespace corvane::settings
