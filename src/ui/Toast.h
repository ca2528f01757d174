#pragma once
// A transient notice: a dark capsule with one line of text, floating at the bottom centre of the widget it
// belongs to (the main window's content), shown for a few seconds and then hidden. A new notice replaces the
// one showing and starts its time again. Takes no clicks. Main thread; owned by the widget it floats over.

#include <QTimer>
#include <QWidget>

namespace corvane::ui {

class Toast : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownMilliseconds = 2500;

    explicit Toast(QWidget* parent);

    /// Shows `text` now (plain text) until the time runs out.
    void showText(const QString& text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QString m_text;
    QTimer m_timer;
};

}  // namespace corvane::ui
