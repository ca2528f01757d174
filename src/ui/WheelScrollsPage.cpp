#include "ui/WheelScrollsPage.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace corvane::ui {

WheelScrollsPage::WheelScrollsPage(QAbstractScrollArea* page) : QObject(page), m_page(page) {
    qApp->installEventFilter(this);
}

bool WheelScrollsPage::isValueControl(const QWidget* widget) {
    // The page's own scroll bars are sliders too: they are what the wheel is for.
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    return qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool WheelScrollsPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Show) return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !isValueControl(control) || !m_page->isAncestorOf(control)) return false;
    if (type == QEvent::Show) {
        // A drop-down takes the focus from a wheel turned over it by default: only a click or Tab may. Set as
        // it shows, as no control is under the pointer before it shows inside the page.
        if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (control->hasFocus()) return false;
    scrollAround(control, *static_cast<QWheelEvent*>(event));
    return true;
}

void WheelScrollsPage::scrollAround(QWidget* control, const QWheelEvent& event) {
    QAbstractScrollArea* area = m_page;
    for (QWidget* up = control->parentWidget(); up && up != m_page; up = up->parentWidget()) {
        auto* inner = qobject_cast<QAbstractScrollArea*>(up);
        if (inner && inner->verticalScrollBar()->maximum() > inner->verticalScrollBar()->minimum()) {
            area = inner;
            break;
        }
    }
    QWidget* viewport = area->viewport();
    const QPointF at = viewport->mapFromGlobal(event.globalPosition());
    QWheelEvent turned(at, event.globalPosition(), event.pixelDelta(), event.angleDelta(), event.buttons(),
                       event.modifiers(), event.phase(), event.inverted(), event.source());
    QCoreApplication::sendEvent(viewport, &turned);
}

}  // namespace corvane::ui
