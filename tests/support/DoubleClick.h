#pragma once
// A double click as the window system delivers it, for tests of widgets that tell a double click from a
// single one. Header only. Main thread.

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace corvane::test {

/// Double-clicks `widget` at `at` with the left button the way the window system does: a whole click, then a
/// second press that comes as a double click, and its release. A widget that waits out the double-click time
/// before it acts on a click sees the first click too.
inline void doubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

}  // namespace corvane::test
