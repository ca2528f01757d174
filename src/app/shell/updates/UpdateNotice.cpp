/*
 * Turns a found release and the running application's identity into the texts, button flags and
 * backdrop darkness of a notice, with `forced` choosing between one that can be put off and one
 * that offers Quit instead.
 */
#include "app/shell/updates/UpdateNotice.h"

namespace corvane::app {

UpdateNotice updateNotice(const services::UpdateInfo& info, const services::AppIdentity& identity) {
    UpdateNotice notice;
    notice.symbol =
        info.forced ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("arrow.down.circle.fill");
    notice.title = info.forced ? QStringLiteral("Update required") : QStringLiteral("Update available");
    notice.message = info.message ? *info.message
                                  : QStringLiteral("Version ") + info.latestVersion + QStringLiteral(" is available.");
    notice.versionLine = QStringLiteral("You're on ") + identity.versionLabel();
    notice.backdropOpacity = info.forced ? 0.62 : 0.4;
    notice.canDismiss = !info.forced;
    notice.showsLater = !info.forced;
    // Does not depend on `forced`: a required release without a download page leaves Quit as its
    // one button.
    notice.showsDownload = info.downloadURL.has_value();
    notice.showsQuit = info.forced;
    return notice;
}

}  // namespace corvane::app
