/*
 * Builds an alert from a prompt and records which button answered it. The constructor stacks icon,
 * texts and buttons, and a click passes that button's index to answer(), which stores it and
 * closes the dialog. Return takes the same path for the default button, while other keys go to
 * QDialog, whose Escape handling ends in reject(). Indexes count through effectiveButtons(), so
 * the constructor and the key handler must read the same list.
 */
#include "ui/AlertDialog.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace corvane::ui {
namespace {

QWidget* alertIcon(platform::PromptStyle style) {
    // The application's icon takes precedence, and the prompt's style then has no effect on the
    // picture; the symbols below serve only when no window icon is set.
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull()) {
        auto* label = new QLabel;
        label->setPixmap(appIcon.pixmap(56, 56));
        return label;
    }
    switch (style) {
        case platform::PromptStyle::Informational:
            return new SymbolIcon(QStringLiteral("info.circle"), 44, colors::accent());
        case platform::PromptStyle::Warning:
            return new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 44, colors::orange());
        case platform::PromptStyle::Critical:
            return new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 44, colors::red());
    }
    return nullptr;
}

QLabel* centredText(const QString& text, const QFont& font, const QColor& color) {
    QLabel* label = makeLabel(text, font, color);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Stops QLabel from detecting rich text, so markup characters in a message are shown as
    // written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

AlertDialog::AlertDialog(const platform::Prompt& prompt, QWidget* parent) : QDialog(parent), m_prompt(prompt) {
    // Until a button answers, choice() already gives the dismissal answer.
    m_choice = prompt.dismissIndex();
    setWindowTitle(prompt.message);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowBackground());
    setPalette(pal);
    // Must come before the minimum height is worked out below, which depends on width().
    setFixedWidth(280);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 22, 20, 18);
    layout->setSpacing(0);
    layout->addWidget(alertIcon(prompt.style), 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addWidget(centredText(prompt.message, textFont(TextStyle::Headline, QFont::Bold), colors::label()));
    if (!prompt.informativeText.isEmpty()) {
        layout->addSpacing(6);
        layout->addWidget(centredText(prompt.informativeText, textFont(TextStyle::Subheadline), colors::label()));
    }
    layout->addSpacing(18);

    const QList<platform::PromptButton> buttons = prompt.effectiveButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        const platform::PromptButton& spec = buttons[i];
        const bool isDefault = spec.role == platform::PromptRole::Default;
        auto* button = new Button(spec.text, isDefault ? ButtonStyle::Prominent : ButtonStyle::Bordered);
        button->setDestructive(spec.role == platform::PromptRole::Destructive);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The index is captured by value, since the loop variable is gone when the click arrives.
        connect(button, &Button::clicked, this, [this, i] { answer(i); });
        m_buttons.append(button);
    }
    // Two buttons sit side by side with the first (the action) on the right; more are stacked in order.
    auto* row = new QBoxLayout(buttons.size() == 2 ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
    row->setSpacing(8);
    for (Button* button : m_buttons) row->addWidget(button);
    layout->addLayout(row);
    // A window does not ask its layout how tall wrapped text is at its width: a message of three lines or
    // more would lose its last line.
    setMinimumHeight(layout->totalHeightForWidth(width()));
}

Button* AlertDialog::button(int index) const {
    return (index >= 0 && index < m_buttons.size()) ? m_buttons[index] : nullptr;
}

void AlertDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<platform::PromptButton> buttons = m_prompt.effectiveButtons();
        for (int i = 0; i < buttons.size(); ++i) {
            if (buttons[i].role == platform::PromptRole::Default) {
                answer(i);
                return;
            }
        }
        // Without a default button Return is swallowed here, so QDialog's own default-button
        // handling never sees it.
        return;
    }
    QDialog::keyPressEvent(event);
}

void AlertDialog::reject() {
    // Set before the base call, because closing emits signals whose receivers may read choice().
    m_choice = m_prompt.dismissIndex();
    QDialog::reject();
}

void AlertDialog::answer(int index) {
    m_choice = index;
    // Every button ends in accept(), a cancelling one too, so the dialog's result code does not
    // tell the answers apart; choice() does.
    QDialog::accept();
}

}  // namespace corvane::ui
