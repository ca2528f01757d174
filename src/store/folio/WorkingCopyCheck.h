#pragma once
// Whether a start takes the working Folio from "library.json" or from the Folio file it belongs to. The working
// copy is written shortly after every change; the Folio file only by a save, an autosave or an open. When the
// working copy could not be written (a full data disk) while the Folio file, on another disk, was saved, the
// Folio file is the newer of the two, and a start that took the working copy would show older work and let
// the next save write it over the file. Plain functions; any thread.

#include "platform/Prompter.h"
#include "store/core/FolioRevision.h"

#include <QString>

#include <optional>

namespace corvane::store::folio {

/// What a start knows of the two.
struct WorkingCopyFacts {
    bool workingCopyRead = false;            ///< "library.json" was there and read
    std::optional<FolioRevision> working;    ///< its revision; none for a file of an earlier version
    std::optional<FolioRevision> known;      ///< the Folio file's revision when the working copy opened it
    std::optional<FolioRevision> folioFile;  ///< the Folio file's own revision; none when it records none
    bool unsavedWork = false;                ///< the working copy holds photo or cart work its Folio file lacks
};

enum class StartFrom {
    workingCopy,  ///< it holds all the Folio file holds, or nothing says otherwise
    folioFile,    ///< the Folio file holds all the working copy holds and more, or there is no working copy
    ask,          ///< the Folio file was saved elsewhere since, and the working copy has changes of its own
};

/// Why the Folio file is taken (or offered).
enum class NewerFolioFile {
    workingCopyBehind,  ///< this computer saved it after the last change the working copy could keep
    savedElsewhere,     ///< saved by another computer or copy since the working copy opened it
    noWorkingCopy,      ///< the working copy is missing or could not be read
};

struct StartChoice {
    StartFrom from = StartFrom::workingCopy;
    NewerFolioFile why = NewerFolioFile::workingCopyBehind;  ///< when not `workingCopy`
};

/// The choice for `facts`: no working copy takes the file; a file that records no revision keeps the working
/// copy (nothing orders them); one copy's records are ordered by number; a file of another copy (or one the
/// working copy, of an earlier version, does not record) that is still the one the working copy opened keeps
/// it, and one saved since is taken, or asked about when the working copy has unsaved work.
StartChoice chooseStart(const WorkingCopyFacts& facts);

/// The note a start that took the Folio file `fileName` leaves for the person: a title and a sentence or two.
struct StartNote {
    QString message;
    QString text;
    bool operator==(const StartNote&) const = default;
};
StartNote startNote(NewerFolioFile why, const QString& fileName);

/// The question a start asks before it takes the Folio file `fileName` over the working copy's own changes:
/// "Open the File" (0, the default) or "Keep This Computer's Copy" (1, also the answer of a dismissal).
platform::Prompt newerFolioFilePrompt(const QString& fileName);

}  // namespace corvane::store::folio
