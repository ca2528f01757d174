#include "app/shell/SignInGate.h"

namespace corvane::app {

void SignInGate::setSignedIn(bool signedIn) {
    if (m_open == signedIn) return;
    m_open = signedIn;
    Q_EMIT changed(signedIn);
}

}  // namespace corvane::app
