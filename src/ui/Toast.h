#pragma once
// A transient notice: a dark capsule with a symbol, one line of text and one action button, floating at the
// bottom centre of the widget it belongs to (the main window's content), shown for four seconds and then
// hidden; it moves in from the bottom edge while fading in, and leaves the same way. A new notice replaces the
// one showing and has its own four seconds. The main window shows the
// cart notice with it ("cart.fill.badge.plus" and "View Cart"). Main thread; owned by the widget it floats
// over; the clock must outlive it.

#include "platform/Debouncer.h"

#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace corvane::ui {

class Button;
class SymbolIcon;
class FadingShadow;

class Toast : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownMilliseconds = 4000;
    /// How long the notice takes to move in or out.
    static constexpr int transitionMilliseconds = 350;

    /// A hidden notice over `parent`, drawn with the symbol `symbol` and an action button `actionText`, timed
    /// on `clock`.
    Toast(const QString& symbol, const QString& actionText, QWidget* parent,
          const platform::Clock& clock = platform::Clock::steady());

    /// Shows `text` now (plain text) until its time runs out.
    void showText(const QString& text);
    /// Whether a notice is up and not leaving (it stays visible while it moves out).
    bool isShowing() const { return isVisible() && !m_leaving; }
    QString text() const;
    QString symbol() const;
    Button* actionButton() const { return m_action; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The action button was clicked; the notice is already leaving.
    void actionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void leave();
    void moveTo(qreal presence);
    void applyPresence(qreal presence);

    SymbolIcon* m_symbol;
    QLabel* m_text;
    Button* m_action;
    FadingShadow* m_shadow;
    QVariantAnimation m_transition;
    /// 0 out of sight below the bottom edge and transparent, 1 at rest and opaque.
    qreal m_presence = 0;
    bool m_leaving = false;
    platform::Debouncer m_expiry;
};

}  // namespace corvane::ui
