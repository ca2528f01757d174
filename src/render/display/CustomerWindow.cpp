#include "render/display/CustomerWindow.h"

#include "platform/ScreenWatcher.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace corvane::display {
namespace {

/// Every customer window alive, in the order each was last brought to the front.
QList<QPointer<CustomerWindow>>& stack() {
    static QList<QPointer<CustomerWindow>> windows;
    return windows;
}

Qt::WindowFlags flagsFor(CustomerWindowRole role) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (!takesFocus(role)) flags |= Qt::WindowDoesNotAcceptFocus;
    if (passesClicks(role)) flags |= Qt::WindowTransparentForInput;
    if (role == CustomerWindowRole::standby) flags |= Qt::NoDropShadowWindowHint;
    return flags;
}

/// The window that last had the focus among those that accept it: the photographer's, in practice.
QPointer<QWindow>& focusableWindow() {
    static QPointer<QWindow> window;
    return window;
}

void followFocus() {
    static const bool following = [] {
        const auto remember = [](QWindow* window) {
            if (window && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) focusableWindow() = window;
        };
        remember(QGuiApplication::focusWindow());
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, remember);
        return true;
    }();
    Q_UNUSED(following);
}

QRect frameOf(const platform::ScreenEntry& screen) {
    return screen.screen ? screen.screen->geometry() : screen.geometry;
}

}  // namespace

int windowLevel(CustomerWindowRole role) { return role == CustomerWindowRole::standby ? 999 : 1000; }

bool takesFocus(CustomerWindowRole role) { return role == CustomerWindowRole::compare; }

bool passesClicks(CustomerWindowRole role) {
    return role == CustomerWindowRole::standby || role == CustomerWindowRole::compareMirror;
}

CustomerWindow::CustomerWindow(CustomerWindowRole role, std::unique_ptr<QWidget> content,
                               const platform::ScreenEntry& screen)
    : QWidget(nullptr, flagsFor(role)), m_role(role) {
    setWindowTitle(QStringLiteral("Corvane View \u2014 Customer display"));
    // A customer window never keeps the application running once the photographer's window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    if (!takesFocus(role)) setAttribute(Qt::WA_ShowWithoutActivating);
    if (passesClicks(role)) setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    followFocus();
    setContent(std::move(content));
    placeOn(screen);
    followScreenChanges();
    CustomerWindowStack::add(this);
}

CustomerWindow::~CustomerWindow() { CustomerWindowStack::remove(this); }

void CustomerWindow::followScreenChanges() {
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::screenRemoved, this, [this](QScreen* s) {
        if (s && s == m_screen.screen) orderOut();
    });
    create();
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* s) {
        // Placing the window sets its screen before moving it; any other move is Qt rescuing the window
        // from a screen that went.
        if (m_screen.screen && s != m_screen.screen) orderOut();
    });
}

void CustomerWindow::placeOn(const platform::ScreenEntry& screen) {
    m_screen = screen;
    if (screen.screen) setScreen(screen.screen);
    setGeometry(frameOf(screen));
}

void CustomerWindow::showOn(const platform::ScreenEntry& screen) {
    // The desktop keeps a full-screen window where it is: one that changes screens is moved while hidden.
    if (isVisible() && !platform::isSameScreen(m_screen, screen)) hide();
    placeOn(screen);
    if (isVisible()) {
        setGeometry(frameOf(screen));
    } else {
        // Not showFullScreen(): it activates the window, and typing must stay with the photographer's.
        setWindowState(windowState() | Qt::WindowFullScreen);
        setVisible(true);
    }
    CustomerWindowStack::moveToTop(this);
    CustomerWindowStack::raiseAll();
    if (takesFocus(m_role)) {
        activateWindow();
        if (m_content) m_content->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void CustomerWindow::orderOut() { hide(); }

void CustomerWindow::dispose() {
    hide();
    deleteLater();
}

void CustomerWindow::setContent(std::unique_ptr<QWidget> content) {
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content.release();
    if (!m_content) return;
    m_content->setParent(this);
    m_content->setGeometry(rect());
    m_content->show();
    if (takesFocus(m_role)) setFocusProxy(m_content);
}

bool CustomerWindow::event(QEvent* event) {
    // Some platforms activate every window they map, whatever it asks for: hand the focus straight back, so
    // that typing stays with the photographer's window.
    if (event->type() == QEvent::WindowActivate && !takesFocus(m_role)) {
        if (QWindow* window = focusableWindow(); window && window->isVisible()) window->requestActivate();
    }
    return QWidget::event(event);
}

void CustomerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    CustomerWindowStack::raiseAll();
}

void CustomerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(rect());
}

QList<CustomerWindow*> CustomerWindowStack::visibleWindows() {
    QList<CustomerWindow*> shown;
    for (const auto& window : stack())
        if (window && window->isVisible()) shown.append(window);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const CustomerWindow* a, const CustomerWindow* b) { return a->level() < b->level(); });
    return shown;
}

void CustomerWindowStack::raiseAll() {
    for (CustomerWindow* window : visibleWindows()) window->raise();
}

void CustomerWindowStack::add(CustomerWindow* window) { stack().append(window); }

void CustomerWindowStack::remove(CustomerWindow* window) {
    stack().removeIf([window](const QPointer<CustomerWindow>& w) { return !w || w == window; });
}

void CustomerWindowStack::moveToTop(CustomerWindow* window) {
    remove(window);
    add(window);
}

}  // namespace corvane::display
