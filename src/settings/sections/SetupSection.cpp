/*
 * Shows whether the Files menu extension is installed and installs it on request. The constructor
 * builds either a single notice, where Files is not the file manager, or the row with its button
 * and state line. enable runs the install on a worker thread, and a future watcher brings the
 * result back to the main thread, where finishEnable records it, refreshes the row and then asks
 * or informs the user. The recorded result decides the caption's text and colour from then on.
 */
#include "settings/sections/SetupSection.h"

#include "platform/FileManagerExtension.h"
#include "platform/Prompter.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QtConcurrentRun>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// Titles the row and both prompts, so that they name the menu alike.
const QString kMenuTitle = QStringLiteral("Files right-click menu");

/// The steps for doing by hand what "Enable" could not.
QString manualSteps() {
    return QStringLiteral(
        "If the menu doesn't appear when you right-click a folder:\n"
        "1. As an administrator, copy “libcorvane-view-nautilus.so” from Corvane View's program folder into "
        "Files' extension folder (/usr/lib/x86_64-linux-gnu/nautilus/extensions-4 on Debian).\n"
        "2. Restart Files: run “nautilus -q”, then open a folder again.");
}

}  // namespace

// Used twice: as the row's caption and as the opening of the prompt that follows.
QString enableOutcomeText(bool ok) {
    return ok ? QStringLiteral("Enabled ✓ — restart Files if it doesn't show")
              : QStringLiteral("Couldn't enable — follow the steps to do it by hand");
}

// The two facts are independent, so all four combinations can appear, such as "Installed · Files
// is not running".
QString extensionStateText(bool installed, bool running) {
    return (installed ? QStringLiteral("Installed") : QStringLiteral("Not installed")) +
           (running ? QStringLiteral(" · Files is running") : QStringLiteral(" · Files is not running"));
}

QWidget* setupSection(SettingsPageContext& context) {
    return new SetupSection(platform::systemFileManagerExtension(), context.prompter);
}

SetupSection::SetupSection(std::unique_ptr<platform::FileManagerExtension> extension, platform::Prompter& prompter,
                           QWidget* parent)
    : QWidget(parent), m_extension(std::move(extension)), m_prompter(prompter) {
    // Asked through the member, because the `extension` parameter is empty once it has been moved
    // from. The early return leaves the button, caption and state line null.
    if (!m_extension->isFileManager()) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_otherFileManager = helpText(
            QStringLiteral("GNOME Files is not this computer's file manager, so there is no folder menu to set up."));
        layout->addWidget(m_otherFileManager);
        return;
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(ui::makeLabel(kMenuTitle, ui::textFont(ui::TextStyle::Body), ui::colors::label()));
    m_caption = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    m_caption->setWordWrap(true);
    texts->addWidget(m_caption);
    m_state = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    texts->addWidget(m_state);

    m_enable = new ui::Button(QStringLiteral("Enable"));
    connect(m_enable, &ui::Button::clicked, this, &SetupSection::enable);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addLayout(texts, 1);
    row->addWidget(m_enable, 0, Qt::AlignVCenter);
    // Fills the caption and state line, which were created empty, so it has to come after both.
    showState();
}

SetupSection::~SetupSection() = default;

void SetupSection::enable() {
    // The dimmed button stops a second click, but enable is public; the flag also stops calls from
    // code while an install runs.
    if (m_enabling) return;
    m_enabling = true;
    if (m_enable) m_enable->setEnabled(false);
    // Being a child of the section, the watcher goes when the section closes, and the result is
    // then not reported.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        // Deletion is deferred because this runs inside the watcher's own signal; its result is
        // still read below.
        watcher->deleteLater();
        // Cleared before finishEnable, whose prompts may stay open for a while, so the section no
        // longer counts as enabling during them.
        m_enabling = false;
        if (m_enable) m_enable->setEnabled(true);
        finishEnable(watcher->result());
    });
    // Set after connecting, so that a quick install can't finish unheard. The task holds a copy of
    // the shared pointer and not `this`, so it never touches the section from the worker thread.
    watcher->setFuture(QtConcurrent::run([extension = m_extension] { return extension->install(); }));
}

void SetupSection::finishEnable(bool ok) {
    // Stored before showState, which reads it for the caption.
    m_result = enableOutcomeText(ok);
    showState();
    // A failed install skips this even when Files is running, since a restart would have nothing
    // new to load; it goes on to the manual steps below.
    if (ok && m_extension->isRunning()) {
        // Files loads extensions only when it starts; quitting it closes its windows, so it is asked first.
        platform::Prompt prompt;
        prompt.message = kMenuTitle;
        prompt.informativeText = *m_result + QStringLiteral(
                                                 "\n\nFiles shows the menu once it has restarted. "
                                                 "Restart Files now? Its open windows close.");
        prompt.buttons = {{QStringLiteral("Restart Files"), platform::PromptRole::Default},
                          {QStringLiteral("Not Now"), platform::PromptRole::Cancel}};
        prompt.style = platform::PromptStyle::Informational;
        // 0 stands for "Restart Files", the first of the buttons above, so their order matters
        // here.
        if (m_prompter.ask(prompt) == 0) m_extension->restart();
        // The question, and perhaps a restart, came in between, so whether Files runs is read
        // again.
        showState();
        return;
    }
    const QString more = ok ? QStringLiteral("The menu appears when Files next opens.") : manualSteps();
    m_prompter.inform(kMenuTitle, *m_result + QStringLiteral("\n\n") + more);
}

// Asks the extension afresh on each call and keeps no copy of its answers, so the state line is as
// current as the last call.
void SetupSection::showState() {
    m_caption->setText(m_result.value_or(
        QStringLiteral("“Corvane” on folders in Files — start a viewing straight from a shoot folder.")));
    // The palette is copied, changed and set back, as the label only hands out a constant one. The
    // accent colour marks any outcome, a failure as well as a success.
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, m_result ? ui::colors::accent() : ui::colors::secondaryLabel());
    m_caption->setPalette(palette);
    m_state->setText(extensionStateText(m_extension->isInstalled(), m_extension->isRunning()));
}

}  // namespace corvane::settings
