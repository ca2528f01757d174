/*
 * Decides from facts gathered beforehand which of two copies of a viewing a start opens, and words
 * what the person is told or asked about it. chooseStart() runs its tests in a fixed order, each
 * relying on the ones before it having failed. Its reason feeds startNote() once the file is
 * taken, while newerFolioFilePrompt() belongs to the answer `ask`.
 */
#include "store/folio/WorkingCopyCheck.h"

#include "platform/Text.h"

namespace corvane::store::folio {

StartChoice chooseStart(const WorkingCopyFacts& facts) {
    // Tested first, so that without a working copy the file is taken even when it records no
    // revision.
    if (!facts.workingCopyRead) return {StartFrom::folioFile, NewerFolioFile::noWorkingCopy};
    // A file of an earlier version: nothing orders them, and the working copy is what that version opened.
    if (!facts.folioFile) return {};
    // Numbers are compared only under the same copy ID, as two copies count independently. File 12
    // against working copy 9 takes the file, without asking even if there is unsaved work; 9
    // against 9 keeps the working copy.
    if (facts.working && facts.folioFile->copyID == facts.working->copyID) {
        if (facts.folioFile->number > facts.working->number)
            return {StartFrom::folioFile, NewerFolioFile::workingCopyBehind};
        return {};
    }
    // Saved by another copy (or by this one while its working copy, of an earlier version, could not be
    // written): newer than the working copy unless it is still the file the working copy opened.
    if (facts.known == facts.folioFile) return {};
    // Also reached when `known` is empty, since the file has a revision by now and the two cannot
    // be equal.
    return {facts.unsavedWork ? StartFrom::ask : StartFrom::folioFile, NewerFolioFile::savedElsewhere};
}

// Call it only when the file was taken: a StartChoice that keeps the working copy also carries
// `workingCopyBehind`, as its default.
StartNote startNote(NewerFolioFile why, const QString& folioFileName) {
    const QString fileName = platform::isolated(folioFileName);
    const QString title = QStringLiteral("Opened from “%1”").arg(fileName);
    switch (why) {
        case NewerFolioFile::workingCopyBehind:
            return {title, QStringLiteral("The last changes to this viewing could not be kept in Corvane View's data "
                                          "folder, but they were saved in “%1”. The viewing was opened from that "
                                          "file, so nothing saved there is lost.")
                               .arg(fileName)};
        case NewerFolioFile::savedElsewhere:
            return {title, QStringLiteral("“%1” was saved on another computer or by another copy of Corvane View "
                                          "after this computer opened it. The viewing was opened from that file.")
                               .arg(fileName)};
        // Leaves the switch for the last return, which also gives the function a result for any
        // other value.
        case NewerFolioFile::noWorkingCopy:
            break;
    }
    return {title, QStringLiteral("The copy of this viewing kept in Corvane View's data folder is missing or could "
                                  "not be read, so the viewing was opened from its Folio file “%1”.")
                       .arg(fileName)};
}

platform::Prompt newerFolioFilePrompt(const QString& folioFileName) {
    const QString fileName = platform::isolated(folioFileName);
    platform::Prompt prompt;
    prompt.message = QStringLiteral("Open the newer “%1”?").arg(fileName);
    prompt.informativeText =
        QStringLiteral(
            "“%1” was saved on another computer or by another copy of Corvane View after this computer "
            "opened it, and this computer has changes of its own that the file lacks. Opening the file "
            "replaces them; keeping this computer's copy means the next save replaces the file.")
            .arg(fileName);
    // Callers tell the answers apart by position, 0 and 1, so swapping these two would turn each
    // answer into the other.
    prompt.buttons = {
        platform::PromptButton{QStringLiteral("Open the File"), platform::PromptRole::Default},
        platform::PromptButton{QStringLiteral("Keep This Computer's Copy"), platform::PromptRole::Cancel}};
    return prompt;
}

}  // namespace corvane::store::folio
