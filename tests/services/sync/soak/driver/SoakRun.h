#pragma once
// The settings-sync soak: two computers (each the sync-computer program, on a data folder of its own) signed
// in to one account of the backend program, whose fault switch answers a share of the settings row's and
// the asset bucket's requests with 503, 429, 500, cut answers and silence. Round after round, chosen by a
// seed, both computers add, edit (each field on its own: a moulding's name or uplift, a room's name or pixels
// per inch, a size's price) and delete mouldings (with real swatch files), rooms (with real photos), print
// sizes and settings fields, also while their own or the other's sync or push runs; they sync and run
// their scheduled pushes in random order, and now and then one is killed (SIGKILL): after a random part of
// an operation, between two steps, or at a chosen step of the client, and started again on the same folder.
// Once in a run one computer is made a new computer of the studio, whose person changes its own starter print
// sizes before a sync works (one the studio holds, one it deleted when there is one), and once it loses its data
// folder while its preferences stay, the row losing keys by a hand edit meanwhile (SoakOptions::renewals). Once
// in a run, half way, a computer uses "Upload this computer" (SoakOptions::upload), the other, which has not synced
// since, edits a settings field and an item's field before its next sync, and after it the computer never
// made new adds a room whose picture the storage refuses for good (SoakOptions::refusedPicture). Once,
// five sixths of the way, a computer loses its sync base while an edit of its own has not reached the row
// (SoakOptions::lostBase), and syncs many times after, each sync taking a change of the other's: the copy of its edit
// its status named must stay in its sync history (SoakOptions::syncsAfterSetAside). One computer's own clock runs
// minutes ahead of the backend's or behind it all along (SoakOptions::clocksApartMs).
// Now and then one computer's data folder, on a small disk of its own, is nearly full for a round: the room
// photographs (several hundred kilobytes each) it downloads then fail part-way, as its own additions of them do;
// in half of those rounds its disk fills up wholly as the row is written or the settings file is, so that the
// sync base written next finds nothing left, or, every other time, as the row is about to be written, so that the
// record of that write finds nothing left. Once a run, three quarters of the way, one computer's disk fills wholly
// as it saves an edit, then has room again, and the computer is quit (not killed) and started again: the quit must
// save the edit; so, every other time, is a computer holding such edits at the end of a nearly full round.
// At the end the faults stop, each computer syncs twice and lets its scheduled push run, and both computers
// and the row must hold the same settings, with every item added and not deleted, every field at the last
// value written to it, and no deleted item back (SoakOracle); every picture the settings name, on both computers
// and in the bucket, must be the whole picture its item was added with.
//
// Used by the suite's short soak and by bench/sync-soak's long one; runs on the calling (main) thread's
// event loop.

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

namespace corvane::test::soak {

struct SoakOptions {
    quint32 seed = 1;
    int rounds = 40;
    /// Share of the row's and the bucket's requests answered with a fault; 0: none.
    double faultShare = 0.2;
    /// How long a request answered with silence is held before its connection is closed.
    int faultHoldMs = 500;
    /// Chance per round that one computer is killed and started again.
    double killChance = 0.15;
    /// Chance that an operation is set to kill its computer at one of the client's steps (the row written,
    /// the base written, a write refused, …), chosen at random. While operations overlap, the computer stays
    /// set so until the round's operations have ended, whichever of its operations reaches the step.
    double stepKillChance = 0.1;
    /// The steps chosen from; empty: every step the client reports ("archived", "received", "adopting", "held",
    /// "globals", "base", "date", "sent", "row", "refused", "refused-insert").
    QStringList killSteps;
    /// Whether the two computers' operations may run at the same time: each computer's scheduled push falls
    /// due on its own 150 ms after a saved change, and a sync starts whatever the other computer does, so that
    /// two writes of the row often meet and one of them is refused and made again. Off (the default), the soak
    /// starts every sync and push itself, one computer's at a time, while edits go on on both.
    bool overlap = false;
    /// Whether one computer, chosen by the seed, is made new once a third of the way (its data folder and
    /// preferences gone: a new computer of the studio, whose first sync meets a 503 and whose person adds an item
    /// before a sync works) and loses its data folder once two thirds of the way, its preferences kept. Each time
    /// only after all it wrote has reached the row, with the faults off meanwhile: what it then holds of its own
    /// are built-in items the studio never held, which must never enter the studio's lists.
    bool renewals = true;
    /// Chance per round that one computer's data folder is nearly full for that round (`diskRoom` bytes left on
    /// its small disk). The data folders are small disks only where this process may mount them
    /// (mounts/PrivateMounts.h); elsewhere the soak runs without this situation and says so.
    double diskFullChance = 0.15;
    qint64 diskRoom = 256 * 1024;
    /// The share of those rounds in which the disk fills up wholly at one of the client's writes (SoakRun's
    /// "fill-at"): as the row or the settings file is written, so that the sync base written next finds nothing left,
    /// or, every other time, before the record of a row write.
    double fillAtAWriteShare = 0.5;
    /// Whether, once half way, one computer uses "Upload this computer" (the forced upload), both computers having
    /// sent what they wrote, so that the rest of the run is a studio that used it. The other computer, which has not
    /// synced since, edits a settings field and an item's field before its next sync: its sync must keep both.
    bool upload = true;
    /// Whether, after that, the computer never made new adds a room whose picture the storage refuses for good
    /// (403 to its upload, every time): that room alone stays on that computer, out of the row, the other computer
    /// and the bucket, what else the computer changes is sent, and its syncs name the picture.
    bool refusedPicture = true;
    /// Whether, five sixths of the way, one computer loses its "syncBase.json" while an edit of its own has not reached
    /// the row (every request for the row refused meanwhile): its next sync takes the row's value over the edit,
    /// which it keeps in the sync history and names.
    bool lostBase = true;
    /// After that sync names the copy where it kept the edit, how many more syncs that computer runs, each taking a
    /// change the other computer sent (each pull keeps one more copy in its sync history); then, and at the end, the
    /// copy it named must still be there, holding the edit. 0: none.
    int syncsAfterSetAside = 45;
    /// How far apart the two computers' own clocks are: one of them (the seed says which, and whether ahead of the
    /// backend's clock or behind it) runs this far off, the other right. 0: both right.
    qint64 clocksApartMs = 5 * 60 * 1000;
    /// Where the backend and the computers keep their folders (created); the run's transcript is left there.
    QString folder;
};

struct SoakFigures {
    int rounds = 0;
    int syncs = 0;
    int syncsFailed = 0;
    int pushes = 0;
    int pushesFailed = 0;
    int faults = 0;
    int killsMidOperation = 0;
    int killsBetween = 0;
    int killsAtStep = 0;
    int itemsAdded = 0;
    int itemsEdited = 0;
    int itemsDeleted = 0;
    int fieldWrites = 0;
    int editsDuringOwnOperation = 0;
    /// Edits (additions, edits, deletions, field writes) the computers answered: made and saved; made while their
    /// save could not write them (the disk full); not made (their item held back or missing, the disk full for an
    /// addition's picture).
    int editsSaved = 0;
    int editsUnsaved = 0;
    int editsNotMade = 0;
    /// What became of the unsaved edits: saved by the computer's next save that worked; saves the soak asked for
    /// once the disk had room again (as the next change would make one); gone with a kill before that; perhaps
    /// sent before a kill (the computer's client wrote the row or the settings file meanwhile), either value taken.
    int unsavedSavedLater = 0;
    int savesAsked = 0;
    /// Quits (not kills) of a computer holding unsaved edits once its disk had room again, and the edits their
    /// saves kept: once a run after a disk filled wholly at an edit's save, and every other round that ended with
    /// such edits.
    int quitsWithUnsaved = 0;
    int unsavedSavedByAQuit = 0;
    int unsavedGoneWithAKill = 0;
    int unsavedUncertain = 0;
    /// Operations that started while the other computer's ran.
    int overlaps = 0;
    /// Writes of the row that landed, and those refused because another computer's came first: over a row
    /// read (an empty answer) or as its first copy (a row already there).
    int rowWrites = 0;
    int refusedWrites = 0;
    int refusedInserts = 0;
    /// Writes made again after a refusal, and operations that left their change to the next sync after their
    /// last try was refused as well.
    int retries = 0;
    int leftToNextSync = 0;
    /// What the end compared: items (mouldings, rooms, print sizes) and settings fields, over both computers
    /// and the row.
    int itemsCompared = 0;
    int fieldsCompared = 0;
    /// Edits not made because their moulding or room was held back until its file arrives.
    int editsOfHeldItems = 0;
    /// Computers made new (their first sync refused), and data folders lost with the preferences kept.
    int newComputers = 0;
    int lostDataFolders = 0;
    /// Starter items a person changed on a new computer before its first sync that worked: ones the studio holds,
    /// and ones it had deleted.
    int starterChanges = 0;
    int starterChangesOfDeleted = 0;
    /// Rows that lost keys by a hand edit, and those a sync of the other computer made whole again.
    int rowsLackingKeys = 0;
    int rowsMadeWhole = 0;
    /// Disks filled wholly at one of the client's writes: as the row was about to be written (its record finds no
    /// room, so the row is not written), once the row was written (the sync base after it finds none), and as the
    /// settings file was written.
    int disksFilledBeforeTheRow = 0;
    int disksFilledBeforeTheBase = 0;
    int disksFilledBeforeTheSettings = 0;
    /// Uses of "Upload this computer"; edits the other computer made after it before its next sync, and those that
    /// sync kept (on that computer and in the row).
    int uploads = 0;
    int editsAfterUpload = 0;
    int editsAfterUploadKept = 0;
    /// Bases lost with an edit not sent, and the syncs after them that named where the edit was set aside.
    int lostBases = 0;
    int setAsideNamed = 0;
    /// Syncs run after a copy of set-aside edits was named, and the looks at that copy that found it whole.
    int syncsAfterSetAside = 0;
    int setAsideCopiesFound = 0;
    /// Which computer's clock was off and how far ("B 5 min ahead"); empty when both were right.
    QString clockOff;
    /// Rooms whose picture the storage refuses for good, and the final syncs that named the picture.
    int refusedPictures = 0;
    int refusedPicturesNamed = 0;
    /// Rounds in which a computer's disk was nearly full; operations that ended saying the disk is full; additions
    /// a full disk refused. Why there were no such rounds, when the data folders could not be small disks.
    int diskFullRounds = 0;
    int endedOnFullDisk = 0;
    int additionsRefusedByDisk = 0;
    QString noSmallDisks;
    /// Pictures compared at the end, byte for byte, on both computers and in the bucket.
    int picturesCompared = 0;
    double seconds = 0;
    /// What was lost or went wrong, one sentence each; empty: nothing lost.
    QStringList losses;
    /// The run's last lines of commands, answers and events, for reading a failure.
    QStringList transcriptTail;

    double roundsPerMinute() const { return seconds > 0 ? rounds * 60 / seconds : 0; }
    /// One paragraph: the figures, then "nothing lost" or what was lost.
    QString summary(quint32 seed) const;
};

/// Runs one soak. Fails only when it cannot be set up (a program that does not start, a sign-up refused);
/// everything else the run finds is in the figures' `losses`.
std::expected<SoakFigures, QString> runSoak(const SoakOptions& options);

}  // namespace corvane::test::soak
