#pragma once
// Keeps the standby screen on the customer display exactly while somebody is signed in, the customer
// display is in use (not "1 screen only") and its screen exists and is not the main screen; otherwise takes
// it away. Looked at again on every screen change, change of the chosen screen or of the single-screen flag,
// and every sign-in or sign-out, so it also follows screens being plugged in and out. Owned by the main
// window's content; main thread.

#include "render/display/StandbyController.h"

#include <QObject>

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

class SignInGate;

class StandbyScreen : public QObject {
    Q_OBJECT
public:
    /// Follows `store` and `gate` (both must outlive it) and puts the screen right at once.
    StandbyScreen(store::FolioDocument& store, SignInGate& gate, QObject* parent = nullptr);

    /// Shows the standby screen on the customer screen, or hides it, as the rule above says.
    void update();

    const display::StandbyController& controller() const { return m_standby; }

private:
    store::FolioDocument& m_store;
    SignInGate& m_gate;
    display::StandbyController m_standby;
};

}  // namespace corvane::app
