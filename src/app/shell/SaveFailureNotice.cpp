#include "app/shell/SaveFailureNotice.h"

#include "store/FolioDocument.h"

namespace corvane::app {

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
                      "Save Folio) to keep it meanwhile. Each change tries to save again.");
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

}  // namespace corvane::app
