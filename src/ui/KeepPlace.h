#pragma once
// Whether a widget that comes and goes keeps its place in its layout while it is hidden, so that what stands
// beside it never moves as it shows and hides. Main thread, like the widget.

#include <QSizePolicy>
#include <QWidget>

namespace corvane::ui {

/// Sets whether `widget`'s layout keeps its room while it is hidden (its other size policies stay).
inline void keepPlaceWhenHidden(QWidget* widget, bool keep = true) {
    QSizePolicy policy = widget->sizePolicy();
    if (policy.retainSizeWhenHidden() == keep) return;
    policy.setRetainSizeWhenHidden(keep);
    widget->setSizePolicy(policy);
}

}  // namespace corvane::ui
