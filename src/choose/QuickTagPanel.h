#pragma once
// The quick-tag panel over the whole Choose screen: a dimmed backdrop with a centred card holding the
// title, the count of selected photos, the tag name field and Cancel / Tag. Shown while the controller's
// quick tag is open; a click on the backdrop, Escape or Cancel closes it, Return or Tag commits. Owned by
// the Choose page, laid over it; main thread.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace corvane::ui {
class Button;
}

namespace corvane::choose {

class ChooseController;

class QuickTagPanel : public QWidget {
    Q_OBJECT
public:
    explicit QuickTagPanel(ChooseController& choose, QWidget* parent);

    QLineEdit* field() const { return m_field; }
    QLabel* countLine() const { return m_count; }
    ui::Button* tagButton() const { return m_tag; }
    ui::Button* cancelButton() const { return m_cancel; }
    QWidget* card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    ChooseController& m_choose;
    QWidget* m_card = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_field = nullptr;
    ui::Button* m_cancel = nullptr;
    ui::Button* m_tag = nullptr;
};

}  // namespace corvane::choose
