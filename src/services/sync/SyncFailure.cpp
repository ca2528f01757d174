#include "services/sync/SyncFailure.h"

#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "store/core/StoreRecords.h"

#include <QLocale>

namespace corvane::services::sync {
namespace {

// Failures of this computer's files, in the client's domain beside the HTTP statuses: their descriptions are
// the sentences themselves.
constexpr int kFileNotSaved = -2;
constexpr int kFileNotRead = -3;
constexpr int kFileNotAPicture = -4;
constexpr int kNotFinished = -5;
constexpr int kFileRefused = -6;
constexpr int kRowUnreadable = -7;
constexpr int kNotKept = -8;

const QString kNextSync = QStringLiteral(" The next sync tries again.");

BackendError ownFailure(int code, QString sentence) {
    return BackendError{QString::fromLatin1(kSyncDomain), code, std::move(sentence)};
}

/// The last part of a key or path: "frames/Oak.png" is "Oak.png".
QString fileName(const QString& key) { return key.section(QLatin1Char('/'), -1); }

/// The file of an asset's key, set apart to stand in a sentence: its name comes from another computer.
QString assetName(const QString& key) { return platform::isolated(fileName(key)); }

/// How a file could not be saved or read, to follow its name: " (reason)". The system's reason alone: the
/// writer's own sentence ("Could not write “globals.json”: Is a directory") names the file again. A reason that
/// says nothing (Qt's "Unknown error" of a write it did not check) is left out.
QString because(QString reason) {
    if (reason.startsWith(QLatin1String("Could not write ")))
        if (const qsizetype colon = reason.indexOf(QLatin1String(": ")); colon >= 0) reason = reason.mid(colon + 2);
    if (reason == QLatin1String("Unknown error")) reason.clear();
    return reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')');
}

/// `because` for a write, where a full disk (or a user's share of it used up), what a person can act on, is
/// told as such: ": the disk is full". Known by the error number: the sentence is in whatever language the
/// system speaks, and may quote a file name.
QString becauseOfWrite(const platform::WriteError& reason) {
    return reason.diskFull() ? QStringLiteral(": the disk is full") : because(reason.text);
}

/// The transport's own reason, without the file a pass put in front of it ("Cannot receive frames/a.png: …").
QString transportReason(const QString& description) {
    if (description.startsWith(QLatin1String("Cannot receive ")))
        if (const qsizetype colon = description.indexOf(QLatin1String(": ")); colon >= 0)
            return description.mid(colon + 2);
    return description;
}

QString httpSentence(int status) {
    const QString code = QStringLiteral(" (%1).").arg(status);
    if (status == 401) return QStringLiteral("Signed out. Sign in again to sync the settings.");
    if (status == 502 || status == 503 || status == 504) return QStringLiteral("The server is busy") + code + kNextSync;
    if (status == 429) return QStringLiteral("The server asks to wait") + code + kNextSync;
    if (status >= 500) return QStringLiteral("The server failed") + code + kNextSync;
    if (status == 408) return QStringLiteral("The server gave up waiting for the request") + code + kNextSync;
    if (status == 403) return QStringLiteral("The server refused access") + code + kNextSync;
    if (status == 404) return QStringLiteral("The server does not know the address") + code + kNextSync;
    if (status == 413) return QStringLiteral("A file is too large for the server") + code + kNextSync;
    return QStringLiteral("The server refused the request") + code + kNextSync;
}

}  // namespace

QString failureSentence(const BackendError& error) {
    if (error.domain == u"Network") {
        const TransportFailure failure = transportFailureOf(error);
        if (failure == TransportFailure::timedOut)
            return QStringLiteral("The server did not answer in time.") + kNextSync;
        if (failure == TransportFailure::cut) return QStringLiteral("The server's answer was cut short.") + kNextSync;
        const QString reason = transportReason(error.description);
        return QStringLiteral("The server cannot be reached") + because(reason) + QLatin1Char('.') + kNextSync;
    }
    if (error.domain == QLatin1String(kSyncDomain) && error.code >= 100 && error.code <= 599)
        return httpSentence(error.code);
    return error.description;
}

bool failureCanPass(const BackendError& error) {
    if (error.domain == u"Network") return true;
    if (error.domain != QLatin1String(kSyncDomain)) return false;
    return (error.code >= 500 && error.code <= 599) || error.code == 429 || error.code == 408;
}

QString triesAgainAt(const QString& sentence, const QTime& at) {
    if (!sentence.endsWith(kNextSync)) return sentence;
    return sentence.chopped(kNextSync.size()) + QStringLiteral(" Tries again at ") +
           QLocale().toString(at, QLocale::ShortFormat) + QLatin1Char('.');
}

bool fileNotDelivered(const BackendError& error) {
    if (error.domain == u"Network") return true;
    if (error.domain != QLatin1String(kSyncDomain)) return false;
    return (error.code >= 100 && error.code <= 599 && error.code != 401) || error.code == kFileNotAPicture;
}

std::optional<int> fileRefusal(const BackendError& error) {
    const int status = error.code;
    if (error.domain != QLatin1String(kSyncDomain) || status < 400 || status > 499) return std::nullopt;
    if (status == 401 || status == 404 || status == 408 || status == 429) return std::nullopt;
    return status;
}

BackendError fileNotSaved(const QString& key, const platform::WriteError& reason) {
    return ownFailure(kFileNotSaved, assetName(key) + QStringLiteral(" could not be saved") + becauseOfWrite(reason) +
                                         QLatin1Char('.') + kNextSync);
}

BackendError fileNotRead(const QString& key, const QString& reason) {
    return ownFailure(kFileNotRead, assetName(key) + QStringLiteral(" could not be read") + because(reason) +
                                        QLatin1Char('.') + kNextSync);
}

BackendError fileNotAPicture(const QString& key) {
    return ownFailure(kFileNotAPicture,
                      assetName(key) + QStringLiteral(" from the server is not a picture.") + kNextSync);
}

BackendError uploadRefused(const QString& key, const BackendError& error) {
    const std::optional<int> status = fileRefusal(error);
    if (!status) return error;
    const QString code = QStringLiteral(" (%1).").arg(*status);
    if (*status == 413)
        return ownFailure(kFileRefused,
                          assetName(key) + QStringLiteral(" is too large for the server") + code + kNextSync);
    return ownFailure(kFileRefused, QStringLiteral("The server refused ") + assetName(key) + code + kNextSync);
}

BackendError rowUnreadable(const store::SyncPayloadUnread& why) {
    // The reader's own words (a key, a line of JSON) help whoever looks into the row, not the person at the desk.
    platform::logLine(QStringLiteral("Corvane: the settings row cannot be read: ") + why.detail);
    // A row emptied (by hand, or by a client gone wrong) is told as such: someone has to write it again.
    if (why.fault == store::SyncPayloadFault::emptied)
        return ownFailure(kRowUnreadable,
                          QStringLiteral("The shared settings on the server are empty. Nothing here was changed."));
    return ownFailure(kRowUnreadable,
                      QStringLiteral("The shared settings on the server cannot be read. Nothing here was changed."));
}

bool refusesTheFile(const BackendError& error) {
    return error.domain == QLatin1String(kSyncDomain) && error.code == kFileRefused;
}

BackendError settingsNotKept(const platform::WriteError& reason) {
    return ownFailure(kNotKept,
                      QStringLiteral("Nothing was replaced: settings here could not be kept in the sync history") +
                          becauseOfWrite(reason) + QLatin1Char('.') + kNextSync);
}

BackendError syncNotFinished(const QString& file, const platform::WriteError& reason) {
    if (reason.diskFull())
        return ownFailure(kNotFinished, QStringLiteral("The sync did not finish: the disk is full.") + kNextSync);
    return ownFailure(kNotFinished, QStringLiteral("The sync did not finish: cannot save ") + fileName(file) +
                                        because(reason.text) + QLatin1Char('.'));
}

}  // namespace corvane::services::sync
