#include "app/shell/SaveFailureNotice.h"

#include "platform/Text.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"

#include <QFileInfo>
#include <QStringList>

namespace corvane::app {

namespace {

/// "the picture of the cart line “Title”", or "the pictures of the cart lines “A”, “B” and “C”".
QString cartPictures(const QStringList& titles) {
    QStringList quoted;
    for (const QString& title : titles) quoted << QStringLiteral("“%1”").arg(platform::isolated(title));
    if (quoted.size() == 1) return QStringLiteral("the picture of the cart line ") + quoted[0];
    const QString last = quoted.takeLast();
    return QStringLiteral("the pictures of the cart lines %1 and %2").arg(quoted.join(QStringLiteral(", ")), last);
}

/// What quitting now would lose of the work `store` could not write, in the order of its sentence; empty when a
/// Folio file holds all of it that the working files lack. A viewing saved to its Folio file since the working copy
/// failed loses nothing: the next start opens it from that file. A cart line's picture not written is lost
/// either way: no file holds it, and its design has moved on.
QStringList unsavedWork(const store::FolioDocument& store) {
    QStringList lost;
    if (store.globalsWriteFailure()) lost << QStringLiteral("the latest changes to the studio settings");
    if (store.libraryWriteFailure()) {
        const std::optional<QString>& file = store.currentFolioURL();
        if (!file)
            lost << QStringLiteral("this viewing's working copy");
        else if (store.folioDirty())
            lost << QStringLiteral("the latest changes to “%1”").arg(platform::isolated(QFileInfo(*file).fileName()));
    }
    if (const QStringList pictures = store.orderBook().linesOfUnwrittenPictures(); !pictures.isEmpty())
        lost << cartPictures(pictures);
    return lost;
}

/// The first sentence of the quit question: the failure in its own words, but a cart line's picture is not named by
/// its file (a made-up name that tells a person nothing, and too long to read in an alert): the lines are named
/// after it, by their titles. The words are those of the write's failure ("Could not write “N”: reason").
QString failureSentence(const store::FolioDocument& store) {
    const QString failure = store.workingFilesFailure().value_or(QString());
    if (failure != store.orderBook().unwrittenPicturesFailure()) return failure;
    const QString named = QStringLiteral("”: ");
    const qsizetype reason = failure.indexOf(named);
    return QStringLiteral("A cart line's picture could not be written") +
           (reason < 0 ? QString() : QStringLiteral(": ") + failure.mid(reason + named.size()));
}

}  // namespace

SaveFailureNotice::SaveFailureNotice(store::FolioDocument& store, QObject* parent) : QObject(parent), m_store(store) {
    connect(&store, &store::FolioDocument::workingFilesFailureChanged, this, &SaveFailureNotice::follow);
    follow();
}

platform::Prompt SaveFailureNotice::prompt(const QString& failure) {
    platform::Prompt prompt;
    prompt.message = QStringLiteral("Your changes could not be saved");
    prompt.informativeText =
        failure + QStringLiteral(
                      ". The work on screen is not kept on this computer until Corvane View can write to its data "
                      "folder again: make room on that disk, or save the Folio to a file on another disk (File ▸ "
                      "Save Folio) to keep it meanwhile. Corvane View tries again every few seconds and with each "
                      "change, and asks before it quits without them.");
    prompt.style = platform::PromptStyle::Warning;
    return prompt;
}

void SaveFailureNotice::follow() {
    if (!m_store.workingFilesFailure()) {
        m_told = false;
        return;
    }
    if (m_told || m_queued) return;
    // Not from here: the failure may be reported inside a save that waits (a flush before quitting), and an
    // alert's event loop must not run inside it.
    m_queued = true;
    QMetaObject::invokeMethod(this, &SaveFailureNotice::tell, Qt::QueuedConnection);
}

void SaveFailureNotice::tell() {
    m_queued = false;
    const std::optional<QString> failure = m_store.workingFilesFailure();
    if (!failure || m_told) return;
    m_told = true;
    platform::Prompter::instance().ask(prompt(*failure));
}

platform::Prompt SaveFailureNotice::quitPrompt(const store::FolioDocument& store) {
    platform::Prompt prompt;
    prompt.message = QStringLiteral("Quit without your latest changes?");
    // Saving the Folio to another disk keeps the viewing, never the studio settings.
    const QString keepViewing =
        store.libraryWriteFailure()
            ? QStringLiteral(", or save the Folio to a file on another disk (File ▸ Save Folio)")
            : QString();
    prompt.informativeText =
        QStringLiteral(
            "%1. If you quit now, %2 will be lost. Make room on that disk and Corvane View saves them by "
            "itself%3.")
            .arg(failureSentence(store), unsavedWork(store).join(QStringLiteral(" and ")), keepViewing);
    prompt.buttons = {platform::PromptButton{QStringLiteral("Don't Quit"), platform::PromptRole::Default},
                      platform::PromptButton{QStringLiteral("Quit Anyway"), platform::PromptRole::Destructive}};
    prompt.style = platform::PromptStyle::Warning;
    return prompt;
}

bool SaveFailureNotice::confirmQuit(const store::FolioDocument& store) {
    if (unsavedWork(store).isEmpty()) return true;
    platform::Prompt prompt = quitPrompt(store);
    // What failed is written again behind the question (room may come back): once nothing is at risk any more the
    // question goes by itself, and the quit goes on, as it would have without it.
    constexpr int quitAnyway = 1;
    platform::PromptWithdrawal withdrawal;
    prompt.withdrawal = &withdrawal;
    QObject::connect(&store, &store::FolioDocument::workingFilesFailureChanged, &withdrawal, [&store, &withdrawal] {
        if (unsavedWork(store).isEmpty()) withdrawal.withdraw(quitAnyway);
    });
    return platform::Prompter::instance().ask(prompt) == quitAnyway;
}

}  // namespace corvane::app
