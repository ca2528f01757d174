#include "settings/kit/PageScroll.h"

#include <QApplication>

namespace corvane::settings {

bool PageScroll::focusNextPrevChild(bool next) {
    // Called for Tab, and by Qt when the focused control is hidden: the focus then has nowhere the person
    // looked, and the page holds still.
    const QWidget* leaving = QApplication::focusWidget();
    if (leaving && !leaving->isVisible() && isAncestorOf(leaving)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QScrollArea::focusNextPrevChild(next);
}

}  // namespace corvane::settings
