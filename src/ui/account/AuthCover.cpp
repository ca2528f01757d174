/*
 * Keeps a child widget over the main content in step with the sign-in state. Each stateChanged
 * signal runs follow(), which decides what is built, deleted, shown or hidden and then sizes it; a
 * resize of the content runs the sizing alone.
 */
#include "ui/account/AuthCover.h"

#include "services/AuthManager.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"
#include "ui/account/AuthGateView.h"

#include <QEvent>
#include <QPainter>

namespace corvane::ui {

using services::AuthState;

AuthCover::AuthCover(services::AuthManager& auth, QWidget* content)
    : QWidget(content), m_auth(auth), m_spinner(new ProgressSpinner(32, colors::secondaryLabel(), this)) {
    // A child is not told when its parent is resized, so the cover watches the content's events.
    // The direct call to follow() picks up the state that already held before the connection.
    content->installEventFilter(this);
    connect(&auth, &services::AuthManager::stateChanged, this, &AuthCover::follow);
    follow();
}

bool AuthCover::isLoadingShown() const { return !isHidden() && !m_spinner->isHidden(); }

bool AuthCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) fitToContent();
    return QWidget::eventFilter(watched, event);
}

void AuthCover::fitToContent() {
    setGeometry(parentWidget()->rect());
    if (m_gate) m_gate->setGeometry(rect());
    m_spinner->move(width() / 2 - m_spinner->width() / 2, height() / 2 - m_spinner->height() / 2);
}

void AuthCover::follow() {
    const AuthState::Kind kind = m_auth.state().kind;
    if (kind == AuthState::Kind::authenticated) {
        // The screen goes with its state; the next one starts afresh.
        delete m_gate;
        m_gate = nullptr;
        hide();
        return;
    }
    const bool loading = kind == AuthState::Kind::loading;
    if (!loading && !m_gate) m_gate = new AuthGateView(m_auth, this);
    // While loading, an existing screen is hidden rather than deleted, so the same one comes back
    // afterwards.
    if (m_gate) m_gate->setVisible(!loading);
    m_spinner->setVisible(loading);
    fitToContent();
    show();
    raise();
    update();
}

void AuthCover::paintEvent(QPaintEvent*) {
    if (m_spinner->isHidden()) return;
    QPainter painter(this);
    painter.fillRect(rect(), colors::windowBackground());
}

}  // namespace corvane::ui
