// The settings-sync status tells a failure as a sentence of its own: what happened and what happens next,
// never the server's body, with the file named where a file here is the trouble.
#include "platform/AtomicWrite.h"
#include "services/sync/SettingsSync.h"
#include "services/sync/SyncFailure.h"
#include "services/sync/SyncFiles.h"
#include "store/core/StoreRecords.h"
#include "support/DiskFaults.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace corvane;
using namespace corvane::services;
using namespace corvane::services::sync;

// Each row's error goes through failureSentence and the whole text is compared, so a changed word
// or full stop fails its row. Some rows build a BackendError by hand; those about files and the
// shared row get theirs from the sync's own helpers, such as fileNotSaved and rowUnreadable, which
// ties the helpers and the sentences together.
TEST(SyncFailureSentenceTest, everyFailureIsASentenceSayingWhatHappensNext) {
    // A JSON answer quoted in both 503 rows. The sentences expected there hold none of it, only
    // the number 503.
    const QString body = QStringLiteral(R"({"statusCode":"503","error":"Service Unavailable","message":"Try again"})");
    // In this domain the code is the HTTP status, from which the sentence is chosen. The last row
    // uses code 0 with a text that is a sentence already, and that text has to come through
    // unchanged.
    const QString sync = QString::fromLatin1(kSyncDomain);
    // In this domain the code is no HTTP status: it is the kind of transport failure, or -1 in the
    // rows whose words are to be shown in brackets.
    const QString network = QStringLiteral("Network");
    const int timedOut = int(TransportFailure::timedOut);
    const int cut = int(TransportFailure::cut);
    struct Row {
        const char* label;
        // Domain, code and text, in that order. The text may start with what was being done, as in
        // "Cannot receive frames/Oak.png: Remote host closed", of which the sentence keeps only
        // "Remote host closed".
        BackendError error;
        // The exact text expected, compared as UTF-8. A file appears by its last path part alone,
        // so frames/Oak.png is told as Oak.png, between U+2068 and U+2069, which keep a name
        // written right to left from reordering the words around it.
        const char* sentence;
    };
    // Neighbouring codes are listed to pin where one sentence ends and the next begins: 502, 503
    // and 504 are "busy", while 500 and 507 "failed". The endings differ too: a settings file that
    // is refused closes after the reason, with no promise of a next try, whereas a full disk keeps
    // that promise. A new kind of failure needs its row here.
    const std::vector<Row> rows{
        {"503 on the row",
         {sync, 503, QStringLiteral("HTTP 503: ") + body},
         "The server is busy (503). The next sync tries again."},
        {"503 on a file",
         {sync, 503, QStringLiteral("HTTP 503 while receiving frames/Oak.png: ") + body},
         "The server is busy (503). The next sync tries again."},
        {"502",
         {sync, 502, QStringLiteral("HTTP 502: <html>")},
         "The server is busy (502). The next sync tries again."},
        {"504", {sync, 504, QStringLiteral("HTTP 504: ")}, "The server is busy (504). The next sync tries again."},
        {"500", {sync, 500, QStringLiteral("HTTP 500: oops")}, "The server failed (500). The next sync tries again."},
        {"507", {sync, 507, QStringLiteral("HTTP 507: ")}, "The server failed (507). The next sync tries again."},
        {"429",
         {sync, 429, QStringLiteral("HTTP 429: slow down")},
         "The server asks to wait (429). The next sync tries again."},
        {"408",
         {sync, 408, QStringLiteral("HTTP 408: ")},
         "The server gave up waiting for the request (408). The next sync tries again."},
        {"403",
         {sync, 403, QStringLiteral("HTTP 403: {\"message\":\"denied\"}")},
         "The server refused access (403). The next sync tries again."},
        {"404",
         {sync, 404, QStringLiteral("HTTP 404: {}")},
         "The server does not know the address (404). The next sync tries again."},
        {"413",
         {sync, 413, QStringLiteral("HTTP 413: too big")},
         "A file is too large for the server (413). The next sync tries again."},
        {"400",
         {sync, 400, QStringLiteral("HTTP 400: {\"error\":\"Invalid Key\"}")},
         "The server refused the request (400). The next sync tries again."},
        {"401",
         {sync, 401, QStringLiteral("Signed out: sign in again to sync settings")},
         "Signed out. Sign in again to sync the settings."},
        {"refused connection",
         {network, -1, QStringLiteral("Connection refused")},
         "The server cannot be reached (Connection refused). The next sync tries again."},
        {"connection closed before an answer",
         {network, -1, QStringLiteral("Cannot receive frames/Oak.png: Remote host closed")},
         "The server cannot be reached (Remote host closed). The next sync tries again."},
        {"cut answer on a file",
         {network, cut,
          QStringLiteral("Cannot receive frames/Oak.png: The connection closed before the whole answer arrived")},
         "The server's answer was cut short. The next sync tries again."},
        {"cut answer on the row",
         {network, cut, QStringLiteral("The connection closed before the whole answer arrived")},
         "The server's answer was cut short. The next sync tries again."},
        {"deadline",
         {network, timedOut,
          QStringLiteral("Cannot receive frames/Oak.png: The answer did not arrive within 60 seconds")},
         "The server did not answer in time. The next sync tries again."},
        {"silence time-out",
         {network, timedOut, QStringLiteral("The server did not answer for 60 seconds")},
         "The server did not answer in time. The next sync tries again."},
        {"socket time-out",
         {network, timedOut, QStringLiteral("Socket operation timed out")},
         "The server did not answer in time. The next sync tries again."},
        {"disk full",
         fileNotSaved(QStringLiteral("frames/Oak.png"), {ENOSPC, QStringLiteral("No space left on device")}),
         "\u2068Oak.png\u2069 could not be saved: the disk is full. The next sync tries again."},
        {"quota used up", fileNotSaved(QStringLiteral("frames/Oak.png"), {EDQUOT, platform::systemErrorText(EDQUOT)}),
         "\u2068Oak.png\u2069 could not be saved: the disk is full. The next sync tries again."},
        {"settings file over quota",
         syncNotFinished(QStringLiteral("globals.json"),
                         platform::writeFailure(QStringLiteral("/data/globals.json"), EDQUOT)),
         "The sync did not finish: the disk is full. The next sync tries again."},
        {"row that does not read",
         rowUnreadable({store::SyncPayloadFault::unreadable, QStringLiteral("missing required key 'frames'")}),
         "The shared settings on the server cannot be read. Nothing here was changed."},
        {"row emptied", rowUnreadable({store::SyncPayloadFault::emptied, QStringLiteral("they hold no settings")}),
         "The shared settings on the server are empty. Nothing here was changed."},
        // Told by the reader's finding, never by its words, which may quote what the row holds.
        {"row that does not read, in the words of an emptied one",
         rowUnreadable({store::SyncPayloadFault::unreadable,
                        QStringLiteral("settings.albumTypes[0].boxMode: Unknown AlbumBoxMode they hold no settings")}),
         "The shared settings on the server cannot be read. Nothing here was changed."},
        {"row emptied, in other words", rowUnreadable({store::SyncPayloadFault::emptied, QString()}),
         "The shared settings on the server are empty. Nothing here was changed."},
        {"write refused",
         fileNotSaved(QStringLiteral("rooms/Lounge.jpg"), {EACCES, QStringLiteral("Permission denied")}),
         "\u2068Lounge.jpg\u2069 could not be saved (Permission denied). The next sync tries again."},
        {"read refused", fileNotRead(QStringLiteral("frames/Oak.png"), QStringLiteral("Permission denied")),
         "\u2068Oak.png\u2069 could not be read (Permission denied). The next sync tries again."},
        {"not a picture", fileNotAPicture(QStringLiteral("frames/Oak.png")),
         "\u2068Oak.png\u2069 from the server is not a picture. The next sync tries again."},
        {"settings file on a full disk",
         syncNotFinished(QStringLiteral("globals.json"), {ENOSPC, QStringLiteral("No space left on device")}),
         "The sync did not finish: the disk is full. The next sync tries again."},
        {"row-write record refused",
         syncNotFinished(QStringLiteral("syncRowWrite.json"), {EACCES, QStringLiteral("Permission denied")}),
         "The sync did not finish: cannot save syncRowWrite.json (Permission denied)."},
        {"the writer's own words",
         syncNotFinished(QStringLiteral("globals.after.json"),
                         {EISDIR, QStringLiteral("Could not write “globals.after.json”: Is a directory")}),
         "The sync did not finish: cannot save globals.after.json (Is a directory)."},
        {"already a sentence",
         {sync, 0, QStringLiteral("Another computer kept changing the shared settings. The next sync tries again.")},
         "Another computer kept changing the shared settings. The next sync tries again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both sides are std::string, so a mismatch prints as readable text.
        EXPECT_EQ(failureSentence(row.error).toStdString(), row.sentence);
        // Each fits the status line whole.
        EXPECT_EQ(statusText(failureSentence(row.error)), failureSentence(row.error));
    }
    // A full disk is the system's reason, by its error number, never words that only name a file so.
    const BackendError named = fileNotSaved(
        QStringLiteral("The received files"),
        {EACCES, QStringLiteral("Cannot move a received file to /studio/No space left on device/Oak.png: ") +
                     platform::systemErrorText(EACCES)});
    // The error is EACCES, and the full-disk words are just a folder's name inside the path. Only
    // the wrong reason is ruled out here; the rest of the sentence is left open.
    EXPECT_FALSE(failureSentence(named).contains(QStringLiteral("the disk is full")))
        << failureSentence(named).toStdString();
}

// A full disk is known by the error number the writer carries, whatever the words the system told it in: another
// language, none at all, or a sentence that quotes them. The words of every other failure are told as they are, even
// where they read like a full disk.
TEST(SyncFailureSentenceTest, aFullDiskIsKnownByItsNumberWhateverItsWords) {
    const struct Row {
        const char* label;
        int code;
        // UTF-8, since rows hold umlauts, accents and curly quotes; it is read with fromUtf8
        // below.
        const char* text;
        // Whether the sentence must say that the disk is full. It is true for the ENOSPC and
        // EDQUOT rows and false for EACCES, EIO and 0.
        bool full;
    } rows[] = {
        {"full, in German", ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar", true},
        {"quota, in French", EDQUOT, "Could not write “globals.json”: Quota de disque dépassé", true},
        {"full, without words", ENOSPC, "", true},
        {"quota, without words", EDQUOT, "", true},
        {"refused, in a full disk's words", EACCES, "No space left on device", false},
        {"no number, in a quota's words", 0, "Disk quota exceeded", false},
        {"an I/O error in a folder named so", EIO, "Cannot open /No space left on device: Disk quota exceeded", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Built by hand, so number and words can be paired in ways a real disk would not give,
        // such as EACCES with the words of ENOSPC.
        const platform::WriteError error{row.code, QString::fromUtf8(row.text)};
        // The part that both sentences share. The condition covers the whole concatenation: a full
        // disk gives ": the disk is full" and drops the row's words, while code 0 with "Disk quota
        // exceeded" gives " (Disk quota exceeded)". The EIO row keeps its text whole, path
        // included.
        const QString reason = row.full ? QStringLiteral(": the disk is full")
                                        : QStringLiteral(" (") + QString::fromUtf8(row.text) + QLatin1Char(')');
        EXPECT_EQ(failureSentence(fileNotSaved(QStringLiteral("frames/Oak.png"), error)).toStdString(),
                  (QStringLiteral("\u2068Oak.png\u2069 could not be saved") + reason +
                   QStringLiteral(". The next sync tries again."))
                      .toStdString());
        // The two outcomes differ in more than the reason: a full disk leaves the file unnamed and
        // promises another try, any other failure names globals.json and stops after the bracket.
        // For the EACCES row that is "The sync did not finish: cannot save globals.json (No space
        // left on device)."
        EXPECT_EQ(
            failureSentence(syncNotFinished(QStringLiteral("globals.json"), error)).toStdString(),
            (row.full ? QStringLiteral("The sync did not finish: the disk is full. The next sync tries again.")
                      : QStringLiteral("The sync did not finish: cannot save globals.json") + reason + QLatin1Char('.'))
                .toStdString());
    }
}

// A transport failure is told by its kind, which the network layer knows by its error number, whatever the words that
// came with it; a failure of another kind keeps its words, even where they read like a time-out.
TEST(SyncFailureSentenceTest, aTimeOutOrACutAnswerIsKnownByItsKindWhateverItsWords) {
    const struct Row {
        const char* label;
        // The kind decides the sentence. With TransportFailure::other the words are shown in
        // brackets; with timedOut and cut they are dropped, so those rows may hold any language or
        // end after the colon.
        TransportFailure failure;
        const char* words;
        const char* sentence;
    } rows[] = {
        {"a time-out, in German", TransportFailure::timedOut, "Zeitüberschreitung bei der Netzwerkoperation",
         "The server did not answer in time. The next sync tries again."},
        {"a time-out on a file, without words", TransportFailure::timedOut,
         "Cannot receive frames/Oak.png: ", "The server did not answer in time. The next sync tries again."},
        {"a cut answer, in French", TransportFailure::cut, "L'hôte distant a fermé la connexion",
         "The server's answer was cut short. The next sync tries again."},
        {"refused, in a time-out's words", TransportFailure::other, "Socket operation timed out",
         "The server cannot be reached (Socket operation timed out). The next sync tries again."},
        {"reset, in a cut answer's words", TransportFailure::other,
         "The connection closed before the whole answer arrived",
         "The server cannot be reached (The connection closed before the whole answer arrived). The next sync tries "
         "again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Only the kind of failure is set, the rest stays as constructed; the words are handed to
        // networkError separately. This takes the path from reply to sentence, where the first
        // test writes the domain and code by hand.
        BackendReply reply;
        reply.failure = row.failure;
        EXPECT_EQ(failureSentence(networkError(reply, QString::fromUtf8(row.words))).toStdString(), row.sentence);
    }
}

// The sync's own writers, on a disk with no room left, carry the system's number to the status: a received picture,
// the base and the record of a row write each end saying that the disk is full.
TEST(SyncFailureSentenceTest, theSyncsWritersCarryAFullDiskToTheStatus) {
    // The order matters: the disk must be ready before it is filled, filled before the writers
    // run, and released before the results are checked.
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    // One block of bytes serves as the picture, the base and the payload of the row write. What it
    // holds does not matter, as no write is meant to succeed.
    const QByteArray bytes(64 * 1024, 'x');
    ASSERT_TRUE(disk.fill());
    // Declared after the disk, so it is destroyed first, while the disk object still exists.
    StagedFiles staged;
    // The three results are kept and not checked yet, because a failing ASSERT returns from the
    // test at once and would skip the release below.
    const auto received = staged.write(disk.path() + QStringLiteral("/Oak.png"), bytes);
    const auto base = writeSyncBase(disk.path() + QStringLiteral("/syncBase.json"), bytes);
    const auto recorded = writeRowWrite(disk.path() + QStringLiteral("/syncRowWrite.json"), RowWrite{1, bytes});
    disk.release();
    // ASSERT and not EXPECT: the code below asks each result for its error, which is there only if
    // the write failed.
    ASSERT_FALSE(received);
    ASSERT_FALSE(base);
    ASSERT_FALSE(recorded);
    for (const platform::WriteError& error : {received.error(), base.error(), recorded.error()}) {
        SCOPED_TRACE(error.text.toStdString());
        // Checked apart from the sentences, so a writer that loses the number shows here, with its
        // own words in the trace, and not just as a wrong sentence further down.
        EXPECT_EQ(error.code, ENOSPC);
    }
    EXPECT_EQ(failureSentence(fileNotSaved(QStringLiteral("frames/Oak.png"), received.error())).toStdString(),
              "\u2068Oak.png\u2069 could not be saved: the disk is full. The next sync tries again.");
    // The first entry spells out std::pair, which gives the bare braces of the second their type.
    // Both files must end in the same sentence, which names neither, so the file is added to the
    // failure message.
    for (const auto& [file, error] :
         {std::pair{"syncBase.json", base.error()}, {"syncRowWrite.json", recorded.error()}})
        EXPECT_EQ(failureSentence(syncNotFinished(QString::fromLatin1(file), error)).toStdString(),
                  "The sync did not finish: the disk is full. The next sync tries again.")
            << file;
}
