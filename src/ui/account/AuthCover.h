#pragma once
// What the main window lays over its content by the account client's state: nothing while signed in, a
// cover in the window-background colour with a large progress indicator while the stored sign-in is
// being checked, and the sign-in screen otherwise, built anew each time the state leaves `authenticated`.
// A child of the content it covers, always sized to it; main thread.

#include <QWidget>

namespace corvane::services {
class AuthManager;
}

namespace corvane::ui {

class AuthGateView;
class ProgressSpinner;

class AuthCover : public QWidget {
    Q_OBJECT
public:
    AuthCover(services::AuthManager& auth, QWidget* content);

    /// The sign-in screen while it is up.
    AuthGateView* gate() const { return m_gate; }
    /// True while the loading cover shows.
    bool isLoadingShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    /// Sizes the cover to its content, and the sign-in screen and the spinner to the cover.
    void fitToContent();

    services::AuthManager& m_auth;
    ProgressSpinner* m_spinner;
    AuthGateView* m_gate = nullptr;
};

}  // namespace corvane::ui
