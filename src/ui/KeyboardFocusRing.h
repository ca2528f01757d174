#pragma once
// A mix-in for painted controls: `Base` remembers whether its focus came from the keyboard, so that the
// control draws its focus ring only then (not when a window hands focus to its first control). Main
// thread, like the widget it is part of.

#include <QFocusEvent>

namespace corvane::ui {

template <class Base>
class KeyboardFocusRing : public Base {
public:
    using Base::Base;

protected:
    bool showsFocusRing() const { return m_keyboardFocus && this->hasFocus(); }
    void focusInEvent(QFocusEvent* event) override {
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        Base::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        m_keyboardFocus = false;
        Base::focusOutEvent(event);
    }

private:
    bool m_keyboardFocus = false;
};

}  // namespace corvane::ui
