#include "platform/Prompter.h"

#include "platform/Log.h"

namespace corvane::platform {
namespace {

/// Answers every prompt as a dismissal, so that code running without a user (tools, widget-free tests)
/// never takes an action the user did not choose.
class HeadlessPrompter final : public Prompter {
public:
    int ask(const Prompt& prompt) override {
        logLine(QStringLiteral("Corvane: prompt without a prompter: ") + prompt.message);
        return prompt.dismissIndex();
    }
};

HeadlessPrompter g_headlessPrompter;
Prompter* g_installedPrompter = nullptr;

}  // namespace

QList<PromptButton> Prompt::effectiveButtons() const {
    if (!buttons.isEmpty()) return buttons;
    return {PromptButton{QStringLiteral("OK"), PromptRole::Default}};
}

int Prompt::dismissIndex() const {
    const QList<PromptButton> all = effectiveButtons();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].role == PromptRole::Cancel) return i;
    return all.size() == 1 ? 0 : -1;
}

int Prompt::indexOf(const QString& text) const {
    const QList<PromptButton> all = effectiveButtons();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].text == text) return i;
    return -1;
}

void Prompter::inform(const QString& message, const QString& informativeText, PromptStyle style) {
    ask(Prompt{message, informativeText, {}, style});
}

bool Prompter::confirm(const QString& message, const QString& informativeText, const QString& actionText,
                       bool destructive) {
    const Prompt prompt{message,
                        informativeText,
                        {PromptButton{actionText, destructive ? PromptRole::Destructive : PromptRole::Default},
                         PromptButton{QStringLiteral("Cancel"), PromptRole::Cancel}},
                        destructive ? PromptStyle::Critical : PromptStyle::Warning};
    return ask(prompt) == 0;
}

Prompter& Prompter::instance() {
    return g_installedPrompter ? *g_installedPrompter : static_cast<Prompter&>(g_headlessPrompter);
}

Prompter* Prompter::setInstance(Prompter* prompter) {
    Prompter* previous = g_installedPrompter;
    g_installedPrompter = prompter;
    return previous;
}

ScriptedPrompter::ScriptedPrompter() : m_previous(Prompter::setInstance(this)) {}

ScriptedPrompter::~ScriptedPrompter() {
    // Only hand back when still installed: a later fake may have replaced this one.
    if (&Prompter::instance() == this) Prompter::setInstance(m_previous);
}

ScriptedPrompter& ScriptedPrompter::answer(const QString& buttonText) {
    m_script.push_back({Answer::Kind::Text, buttonText, -1});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerIndex(int index) {
    m_script.push_back({Answer::Kind::Index, {}, index});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::dismiss() {
    m_script.push_back({});
    return *this;
}

int ScriptedPrompter::ask(const Prompt& prompt) {
    m_asked.append(prompt);
    if (m_script.empty()) return prompt.dismissIndex();
    const Answer next = m_script.front();
    m_script.pop_front();
    switch (next.kind) {
        case Answer::Kind::Index:
            return next.index;
        case Answer::Kind::Text: {
            const int index = prompt.indexOf(next.text);
            if (index >= 0) return index;
            m_unmatched.append(next.text);
            return prompt.dismissIndex();
        }
        case Answer::Kind::Dismiss:
            break;
    }
    return prompt.dismissIndex();
}

}  // namespace corvane::platform
