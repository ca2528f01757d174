#pragma once
// Alerts and confirmations: every question the application puts to the user goes through the one
// process-wide `Prompter`, so that the store can ask without linking Widgets and tests can answer.
// The widget implementation lives in src/ui; until one is installed a headless prompter answers as if the
// user dismissed the alert. Main thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>

namespace corvane::platform {

enum class PromptRole {
    Normal,
    Default,      ///< answers Return; drawn prominent
    Cancel,       ///< answers Escape and closing the window
    Destructive,  ///< drawn in red; never the Return default unless also asked
};

struct PromptButton {
    QString text;
    PromptRole role = PromptRole::Normal;
};

enum class PromptStyle { Informational, Warning, Critical };

/// Lets the code that asks end its own prompt before the person answers it, once the question no longer
/// stands (what it asked about settled by itself). Made and owned by the asker, for one prompt; main thread.
class PromptWithdrawal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// Ends the prompt shown with this withdrawal as though the button at `answer` had been chosen.
    void withdraw(int answer) { Q_EMIT withdrawn(answer); }

Q_SIGNALS:
    void withdrawn(int answer);
};

/// One alert: a short message, an optional longer text and its buttons, in the order shown.
struct Prompt {
    QString message;
    QString informativeText;
    QList<PromptButton> buttons;  ///< empty: a single default "OK"
    PromptStyle style = PromptStyle::Warning;
    /// Ends the prompt early when it withdraws it; none: only the person ends it.
    QPointer<PromptWithdrawal> withdrawal;

    /// `buttons`, or one default "OK" button when there are none.
    QList<PromptButton> effectiveButtons() const;
    /// The answer when the alert is dismissed without a choice (Escape, closing its window): the first
    /// cancel-role button, else the only button when there is just one, else -1.
    int dismissIndex() const;
    /// Index of the button whose text is `text`, or -1.
    int indexOf(const QString& text) const;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    /// Shows `prompt` modally and returns the index, into `prompt.effectiveButtons()`, of the button the
    /// user chose, or `prompt.dismissIndex()` when the user dismissed it, or the answer its withdrawal gave.
    /// Blocks until answered.
    virtual int ask(const Prompt& prompt) = 0;

    /// An alert with one "OK" button.
    void inform(const QString& message, const QString& informativeText = {},
                PromptStyle style = PromptStyle::Informational);
    /// A confirmation with `actionText` (destructive when asked) and "Cancel"; true only for the action.
    bool confirm(const QString& message, const QString& informativeText, const QString& actionText,
                 bool destructive = false);

    /// The process-wide prompter: the installed one, else the headless one.
    static Prompter& instance();
    /// Installs `prompter` (not owned; it must outlive its installation) and returns the one it replaces;
    /// nullptr goes back to the headless prompter.
    static Prompter* setInstance(Prompter* prompter);
};

/// A prompter that answers from a script, for tests. While it lives it is the process-wide prompter; the
/// one it replaced comes back when it goes. An empty script answers as a dismissal.
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    /// Queues a click on the button labelled `buttonText` (a text no button has answers as a dismissal
    /// and is counted in `unmatched()`).
    ScriptedPrompter& answer(const QString& buttonText);
    /// Queues a click on the button at `index`.
    ScriptedPrompter& answerIndex(int index);
    /// Queues a dismissal (Escape).
    ScriptedPrompter& dismiss();

    int ask(const Prompt& prompt) override;

    /// Every prompt asked so far, oldest first.
    const QList<Prompt>& asked() const { return m_asked; }
    /// Answers queued and not yet used.
    int pending() const { return int(m_script.size()); }
    /// Scripted texts that named no button of the prompt they answered.
    const QList<QString>& unmatched() const { return m_unmatched; }

private:
    struct Answer {
        enum class Kind { Text, Index, Dismiss } kind = Kind::Dismiss;
        QString text;
        int index = -1;
    };
    std::deque<Answer> m_script;
    QList<Prompt> m_asked;
    QList<QString> m_unmatched;
    Prompter* m_previous = nullptr;
};

}  // namespace corvane::platform
