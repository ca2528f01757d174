#pragma once
// The content of the "Send feedback" section: a caption, the message editor, the line telling that the message
// is longer than feedback holds (only then), the line telling how the last send went, and "Send feedback". Its state is
// the page's FeedbackForm, so closing the section keeps the typed text. Built by the page each time the section opens;
// main thread.

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace corvane::ui {
class Button;
class ProgressSpinner;
}  // namespace corvane::ui

namespace corvane::settings {

class FeedbackForm;
struct SettingsPageContext;

class FeedbackSection : public QWidget {
    Q_OBJECT
public:
    /// Shows `form`, which belongs to the page and outlives the section.
    explicit FeedbackSection(FeedbackForm& form, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* resultLabel() const { return m_result; }
    QLabel* lengthLabel() const { return m_length; }
    ui::Button* sendButton() const { return m_send; }
    ui::ProgressSpinner* spinner() const { return m_spinner; }

private:
    void showForm();

    FeedbackForm& m_form;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_length = nullptr;
    QLabel* m_result = nullptr;
    ui::ProgressSpinner* m_spinner = nullptr;
    ui::Button* m_send = nullptr;
};

/// The section's content on the page of `context`.
QWidget* feedbackSection(SettingsPageContext& context);

}  // namespace corvane::settings
