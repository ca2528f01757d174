/*
 * Answers a prompt by running an application-modal AlertDialog and returning its choice once
 * exec() ends; install() registers a single static instance.
 */
#include "ui/WidgetPrompter.h"

#include "ui/AlertDialog.h"
#include "ui/DialogParent.h"

namespace corvane::ui {

int WidgetPrompter::ask(const platform::Prompt& prompt) {
    AlertDialog dialog(prompt, dialogParent());
    dialog.setWindowModality(Qt::ApplicationModal);
    // Connected before exec(), which blocks until the dialog closes.
    if (prompt.withdrawal)
        QObject::connect(prompt.withdrawal, &platform::PromptWithdrawal::withdrawn, &dialog, &AlertDialog::answer);
    dialog.exec();
    return dialog.choice();
}

void WidgetPrompter::install() {
    static WidgetPrompter prompter;
    platform::Prompter::setInstance(&prompter);
}

}  // namespace corvane::ui
