#include "app/shell/startup/AfterShown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace corvane::app {
namespace {

class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* window, std::function<void()> work) : QObject(window), m_work(std::move(work)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) return false;
        watched->removeEventFilter(this);
        // Queued, so that the exposure and the painting it causes are handled first.
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
        return false;
    }

private:
    std::function<void()> m_work;
};

}  // namespace

void afterFirstShown(QWidget& window, std::function<void()> work) {
    window.winId();  // makes the native window, when showing has not yet
    QWindow* handle = window.windowHandle();
    if (handle->isExposed())
        QTimer::singleShot(0, handle, std::move(work));
    else
        new FirstExposure(handle, std::move(work));
}

}  // namespace corvane::app
