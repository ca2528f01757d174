#pragma once
// Whether somebody is signed in, as the shell's gate: while nobody is, no menu command, shortcut or Folio
// handed in from outside reaches the store (the commands are dimmed, handed-in work waits), and the
// window's content takes no input behind the sign-in cover. The account client drives it. Owned by the
// application object; main thread.

#include <QObject>

namespace corvane::app {

class SignInGate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }
    /// Opens the gate on a sign-in and closes it on a sign-out; a repeat changes nothing.
    void setSignedIn(bool signedIn);

Q_SIGNALS:
    void changed(bool signedIn);

private:
    bool m_open = false;
};

}  // namespace corvane::app
