/*
 * Lays out the feedback editor and keeps it in step with the form. Typing goes to the form through
 * setText, the form answers with changed(), and showForm then refreshes the widgets from the
 * form's state. The widgets hold nothing of their own that must outlast the section.
 */
#include "settings/sections/FeedbackSection.h"

#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "settings/sections/FeedbackForm.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane::settings {

FeedbackSection::FeedbackSection(FeedbackForm& form, QWidget* parent) : QWidget(parent), m_form(form) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QFont caption = ui::textFont(ui::TextStyle::Caption);
    auto* intro = ui::makeLabel(QStringLiteral("Tell us what's working, what's broken, or what you'd love to see."),
                                caption, ui::colors::secondaryLabel(), this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_editor = new QPlainTextEdit(this);
    m_editor->setMinimumHeight(90);
    m_editor->setFrameShape(QFrame::NoFrame);
    // The style sheet takes the colour as numbers, the alpha as QColor::alpha() gives it, from 0
    // to 255.
    const QColor border = ui::colors::withOpacity(ui::colors::label(), 0.1);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1, %2, %3, %4); "
                                           "border-radius: 6px; padding: 4px; }")
                                .arg(border.red())
                                .arg(border.green())
                                .arg(border.blue())
                                .arg(border.alpha()));
    // Filled before textChanged is connected, so restoring the kept text is not reported back to
    // the form.
    m_editor->setPlainText(form.text());
    column->addWidget(m_editor);

    m_length = ui::makeLabel({}, caption, ui::colors::orange(), this);
    m_length->setWordWrap(true);
    column->addWidget(m_length);

    m_result = ui::makeLabel({}, caption, ui::colors::secondaryLabel(), this);
    m_result->setWordWrap(true);
    column->addWidget(m_result);

    auto* sendRow = new QHBoxLayout;
    sendRow->setSpacing(6);
    sendRow->addStretch(1);
    m_spinner = new ui::ProgressSpinner(14, ui::colors::secondaryLabel(), this);
    sendRow->addWidget(m_spinner);
    m_send =
        new ui::Button(QStringLiteral("Send feedback"), ui::ButtonStyle::Prominent, ui::ControlSize::Regular, this);
    sendRow->addWidget(m_send);
    column->addLayout(sendRow);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_form.setText(m_editor->toPlainText()); });
    connect(m_send, &QAbstractButton::clicked, &m_form, &FeedbackForm::submit);
    // With this section as the receiver, Qt drops the connection when the section is destroyed,
    // while the form lives on and may still emit changed() when a send ends.
    connect(&m_form, &FeedbackForm::changed, this, &FeedbackSection::showForm);
    // The form may already hold text, a result or a send under way from an earlier opening, so its
    // state is shown at once.
    showForm();
}

// Runs on each keystroke too, by way of setText and changed(). The texts are equal then, so
// setPlainText, which would move the cursor and drop the undo history, is skipped. After a
// successful send the editor is emptied, and the setText this causes finds equal text and ends
// there.
void FeedbackSection::showForm() {
    // The editor keeps what is being typed; only a change from the form (emptied after sending) is shown.
    if (m_editor->toPlainText() != m_form.text()) m_editor->setPlainText(m_form.text());
    m_length->setText(m_form.lengthNotice().value_or(QString()));
    m_length->setVisible(m_form.lengthNotice().has_value());
    m_result->setText(m_form.resultMessage().value_or(QString()));
    m_result->setVisible(m_form.resultMessage().has_value());
    m_spinner->setVisible(m_form.isSending());
    m_send->setEnabled(m_form.canSend());
}

QWidget* feedbackSection(SettingsPageContext& context) {
    return new FeedbackSection(context.page->pageObject<FeedbackForm>());
}

}  // namespace corvane::settings
