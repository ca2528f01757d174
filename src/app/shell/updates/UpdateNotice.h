#pragma once
// What the update notice shows for a release found by the release-policy check: symbol, title, message,
// the running version, which buttons, and how dark its backdrop is. Plain values and a pure function.

#include "services/AppIdentity.h"
#include "services/updates/ReleasePolicy.h"

#include <QString>

namespace corvane::app {

struct UpdateNotice {
    QString symbol;
    QString title;
    QString message;
    QString versionLine;
    /// Opacity of the black backdrop: darker for a required update.
    double backdropOpacity = 0.4;
    /// A click on the backdrop and "Later" put the notice off; a required update cannot be put off.
    bool canDismiss = true;
    bool showsLater = true;
    bool showsDownload = false;
    bool showsQuit = false;
};

/// The notice of `info` for the running application `identity`.
UpdateNotice updateNotice(const services::UpdateInfo& info, const services::AppIdentity& identity);

}  // namespace corvane::app
