/*
 * Ties the life of one customer window to a guard on its screen and an Escape handler. Presenting
 * creates all three, or keeps the window and handler and swaps the content and guard. The caller,
 * the guard and Escape all end a presentation through the same dismissal, which releases the three
 * and then announces the change.
 */
#include "render/display/PresentationController.h"

#include "render/display/CustomerWindow.h"
#include "render/display/ScreenLossGuard.h"

#include <QKeyEvent>
#include <QWidget>

namespace corvane::display {

PresentationController::PresentationController(QObject* parent) : QObject(parent) {}

PresentationController::~PresentationController() {
    // The window and the Escape handler must not outlive the controller that answers them.
    m_screenGuard.reset();
    m_keyMonitor.reset();
    // Unlike dismiss, destruction emits no isPresentingChanged.
    if (m_window) m_window->dispose();
}

CustomerWindow* PresentationController::window() const { return m_window; }

bool PresentationController::present(std::unique_ptr<QWidget> content, const platform::ScreenEntry& screen) {
    if (platform::ScreenDirectory::screens().size() < 2 || !platform::ScreenDirectory::isAttached(screen)) {
        dismiss();
        return false;
    }

    if (m_screenGuard) m_screenGuard->stop();
    // A guard watches one screen, so it is replaced on each present, even when the window stays.
    m_screenGuard = std::make_unique<ScreenLossGuard>(screen, true, [this] { dismiss(); });

    if (m_window) {
        m_window->setContent(std::move(content));
    } else {
        m_window = new CustomerWindow(CustomerWindowRole::presentation, std::move(content), screen);
        // Registered only together with a new window; a change of content keeps the handler
        // already in place.
        m_keyMonitor = platform::KeyMonitor::instance().add([this](const QKeyEvent& press) {
            if (press.key() != Qt::Key_Escape) return false;
            dismiss();
            return true;
        });
    }
    m_window->showOn(screen);
    setPresenting(true);
    return true;
}

void PresentationController::dismiss() {
    if (m_screenGuard) m_screenGuard->stop();
    m_screenGuard.reset();
    m_keyMonitor.reset();
    // m_window is a QPointer, so a window destroyed elsewhere reads as null here and is not
    // disposed of again.
    if (m_window) m_window->dispose();
    m_window = nullptr;
    setPresenting(false);
}

void PresentationController::setPresenting(bool presenting) {
    m_presenting = presenting;
    Q_EMIT isPresentingChanged(presenting);
}

}  // namespace corvane::display
