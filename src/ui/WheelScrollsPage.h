#pragma once
// The wheel over a page that scrolls: it scrolls the page, even over a value control (a slider, a drop-down,
// a spin box), unless the person clicked or tabbed to that control, which the wheel then changes. A control
// the pointer merely passes over while the page scrolls is never changed, and the wheel gives no control the
// keyboard focus. One rule for every such control inside the page, those made later included: a filter on
// the application for the widgets inside `page`. Main thread; owned by the page.

#include <QObject>

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

namespace corvane::ui {

class WheelScrollsPage : public QObject {
    Q_OBJECT
public:
    /// Applies the rule inside `page` for as long as it lives.
    explicit WheelScrollsPage(QAbstractScrollArea* page);

    /// True for the controls whose value the wheel would change.
    static bool isValueControl(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Scrolls the nearest area around `control` that can scroll (else the page) with `event`'s turn.
    void scrollAround(QWidget* control, const QWheelEvent& event);

    QAbstractScrollArea* m_page = nullptr;
};

}  // namespace corvane::ui
