#pragma once
// Whether a widget that comes and goes keeps its place in its layout while it is hidden, so that what stands
// beside it never moves as it shows and hides; and layouts settled before a painting rather than after it. Main
// thread, like the widget.

#include <QCoreApplication>
#include <QEvent>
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

/// How deep a change in a page's layouts climbs its widget tree, at most: one layout request per level.
inline constexpr int kLayoutDepth = 6;

/// Runs now the layout requests posted so far and those they post in turn, up to `levels` deep (a change climbs the
/// widget tree one request per level, each posted by the one below), rather than over the event loop's next turns:
/// what is painted next is painted in its place, once.
inline void settleLayoutsNow(int levels = kLayoutDepth) {
    for (int level = 0; level < levels; ++level) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace corvane::ui
