#pragma once
// What the settings-sync status says when an operation fails: one sentence saying what happened and what
// happens next, never the server's own words ("The server is busy (503). The next sync tries again."). Every
// failure an operation ends with passes through `failureSentence`; the failures of this computer's own files
// are made here as well, so that each names its file where that helps. Plain functions; any thread.

#include "platform/AtomicWrite.h"
#include "services/BackendRequest.h"

#include <QString>
#include <QTime>

#include <optional>

namespace corvane::store {
struct SyncPayloadUnread;
}

namespace corvane::services::sync {

/// The domain of the client's own failures (`BackendError::domain`): an HTTP status, a file here, a row that
/// cannot be read; "Network" is a transport failure's.
inline constexpr const char* kSyncDomain = "SettingsSync";

/// The sentence the status shows for `error`, by its kind: an HTTP status (by its class; the body is never
/// shown), a transport failure or time-out, a file here that could not be saved or read, a file received that
/// is not a picture, a sync that did not finish because this computer's copy could not be saved; a failure
/// already told as a sentence (signed out, a row that kept changing) keeps its words.
QString failureSentence(const BackendError& error);

/// Whether `error` may pass by itself, so that the same operation tried again a little later can succeed: no
/// answer, a cut one or a time-out, a busy or failing server (5xx), one that asks to wait (429) or gave up
/// waiting (408). A refusal, a signed-out account or trouble with this computer's own files waits for a person.
bool failureCanPass(const BackendError& error);

/// `sentence` (a `failureSentence`) with the client's own next try at `at` (a time of day in the short
/// format of the user's locale) in place of the next sync: "The server is busy (503). Tries again at 10:42.".
/// A sentence that does not end with the next sync is returned as it is.
QString triesAgainAt(const QString& sentence, const QTime& at);

/// Whether `error`, which ended or failed a download pass, is the server's not giving a file (an error status,
/// no answer or a cut one, a file that is no picture) rather than a refused sign-in or trouble with this
/// computer's own files: what the mouldings and rooms whose pictures did not come can wait out, held back.
bool fileNotDelivered(const BackendError& error);

/// The status of the server's refusal of a file itself, sent or asked for (a 4xx status other than a sign-in
/// refused, an unknown address or a file not there, a time-out or a request to wait), which trying again as it is
/// would not change; none for any other failure.
std::optional<int> fileRefusal(const BackendError& error);

/// A file received (`key`: "frames/Oak.png") could not be saved here, for the system's `reason`: a full disk
/// (told by its error number, whatever the words) is told as such.
BackendError fileNotSaved(const QString& key, const platform::WriteError& reason);
/// A file here (`key`) could not be read to be sent.
BackendError fileNotRead(const QString& key, const QString& reason);
/// A file received (`key`) is not the picture it should be.
BackendError fileNotAPicture(const QString& key);
/// The upload of a file here (`key`) ended with `error`. The server's refusal of the file itself (a 4xx status
/// other than a sign-in refused, an unknown address, a time-out or a request to wait) names the file: "The server
/// refused Oak.png (400)." or "Oak.png is too large for the server (413)."; any other failure is `error` as it is.
BackendError uploadRefused(const QString& key, const BackendError& error);
/// Whether `error` (an `uploadRefused`) is the server's refusal of the file itself, which sending it again as it is
/// would not change.
bool refusesTheFile(const BackendError& error);
/// The settings row was given, but this version cannot read it (`why`: whether it was emptied, and what the reader
/// found wrong, which goes to the log): nothing is taken from it and nothing is written over it.
BackendError rowUnreadable(const store::SyncPayloadUnread& why);
/// This computer's settings that an operation was about to replace, values of its own among them, could not be kept in
/// the sync history for `reason`: the operation stops before it replaces anything, and the next sync tries again.
BackendError settingsNotKept(const platform::WriteError& reason);
/// One of the files that hold this computer's copy of the synced settings (`file`: "globals.json",
/// "syncBase.json", …) could not be written, for `reason`: the operation stops there, and what it changed is
/// taken back. A full disk (told by its error number) is told as such.
BackendError syncNotFinished(const QString& file, const platform::WriteError& reason);

}  // namespace corvane::services::sync
