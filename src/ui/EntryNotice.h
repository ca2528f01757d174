#pragma once
// A short sentence beside a text field that did not take what was typed into it ("“abc” is not a number, so
// it stays 25."): red text on a light rounded panel floating over the field's window just below the field
// (above it when the window has no room below), never taking the keyboard or the pointer. It goes when the
// field is edited or focused again, when the field is hidden or its window resized, and after
// kShownMilliseconds. One per field. Main thread; a child of the field's window, gone with the field.

#include <QLabel>
#include <QPointer>
#include <QTimer>

class QLineEdit;

namespace corvane::ui {

class EntryNotice : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 8000;

    /// Shows `text` for `field`, in place of whatever was shown for it.
    static void showFor(QLineEdit* field, const QString& text);
    /// What is shown for `field` now; empty when nothing is.
    static QString shownFor(const QLineEdit* field);
    /// Takes away what is shown for `field`.
    static void dismissFor(const QLineEdit* field);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryNotice(QLineEdit* field);
    static EntryNotice* of(const QLineEdit* field);
    void place();

    QPointer<QLineEdit> m_field;
    QTimer m_timer;
};

}  // namespace corvane::ui
