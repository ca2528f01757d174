#pragma once
// The quick-tag panel over its host (the whole Choose screen, or an interactive comparison): a dimmed
// backdrop with a centred card holding the title, the count of selected photos, the tag name field and
// Cancel / Tag. Shown while the host's quick tag is open; a click on the backdrop, Escape or Cancel closes
// it, Return or Tag commits. Owned by the host, laid over it; main thread.

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace corvane::ui {
class Button;
}

namespace corvane::choose {

class ChooseController;
class QuickTag;

/// How a host shows the panel.
struct QuickTagPanelLook {
    /// The count line for n selected photos.
    std::function<QString(qint64 count)> countLine;
    bool border = true;            ///< a faint line round the card
    double backdropOpacity = 0.4;  ///< of the black backdrop
};

class QuickTagPanel : public QWidget {
    Q_OBJECT
public:
    /// The Choose screen's panel: "n photos selected", a bordered card on a 40 % backdrop.
    QuickTagPanel(ChooseController& choose, QWidget* parent);
    /// A panel over `parent` showing `tag`, which must outlive it.
    QuickTagPanel(QuickTag& tag, QuickTagPanelLook look, QWidget* parent);

    QLineEdit* field() const { return m_field; }
    QLabel* countLine() const { return m_count; }
    ui::Button* tagButton() const { return m_tagButton; }
    ui::Button* cancelButton() const { return m_cancel; }
    QWidget* card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QuickTag& m_tag;
    QuickTagPanelLook m_look;
    QWidget* m_card = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_field = nullptr;
    ui::Button* m_cancel = nullptr;
    ui::Button* m_tagButton = nullptr;
};

}  // namespace corvane::choose
