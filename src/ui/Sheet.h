#pragma once
// A sheet: a dialog modal to its parent's window only, holding one content widget inside the standard
// sheet padding. However it closes (a button, Escape, the window's close box, code) it emits `closed()`
// once, so that the state flag that showed it is always cleared. Main thread; owned by its parent.

#include <QDialog>

namespace corvane::ui {

class Sheet : public QDialog {
    Q_OBJECT
public:
    explicit Sheet(QWidget* parent = nullptr);
    ~Sheet() override;

    /// The sheet's content (owned by the sheet; a previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// Shows the sheet over its parent's window and returns at once; `closed()` tells when it is gone.
    void present();
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void markClosed();

    QWidget* m_content = nullptr;
    bool m_open = false;
};

}  // namespace corvane::ui
