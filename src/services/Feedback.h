#pragma once
// Sending the photographer's feedback: one row of the backend's feedback table with the message, the name
// and e-mail address it is signed with, and the application's version label. Plain functions; the request
// is sent on the calling thread's network object and answered on that thread.

#include "services/AppIdentity.h"
#include "services/BackendConfig.h"
#include "services/BackendRequest.h"

#include <QFuture>
#include <QString>

#include <expected>

class QNetworkAccessManager;

namespace corvane::services {

/// The longest message the backend's feedback table stores: 100,000 characters as the database counts them
/// (code points: a letter written with a separate accent counts two).
inline constexpr qsizetype kFeedbackMessageLimit = 100000;
/// How many characters `message` holds as the feedback table counts them.
qsizetype feedbackMessageLength(const QString& message);

/// The row's JSON text: "name", "email", "message", "app_version", each passed on unchanged.
std::expected<QByteArray, BackendError> feedbackBody(const QString& message, const QString& name, const QString& email,
                                                     const AppIdentity& identity);

/// Posts one feedback row to "rest/v1/app_feedback" with the publishable key. Finishes with nothing when
/// the backend answers 200–299; otherwise with the failure: a transport failure ("Network"), or domain
/// "Feedback" with the status (-1 for an answer that is not HTTP) and the answer's text ("Send failed"
/// when it has none). Nothing is retried. `network` must outlive the future.
QFuture<std::expected<void, BackendError>> sendFeedback(QNetworkAccessManager& network, const BackendConfig& config,
                                                        const QString& message, const QString& name,
                                                        const QString& email,
                                                        const AppIdentity& identity = AppIdentity::current());

}  // namespace corvane::services
