#pragma once
// A key cap: one key's text ("Ctrl", "S", "Esc", "⌫") on a small rounded key, as reference sheets show the
// keys of a shortcut. Rounded caption type, semibold; at least 22 wide, the text centred. Main thread; owned
// by its parent.

#include <QWidget>

namespace corvane::ui {

class KeyCap : public QWidget {
    Q_OBJECT
public:
    explicit KeyCap(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace corvane::ui
