#include "app/shell/WebPage.h"

#include "platform/Prompter.h"

namespace corvane::app {

bool openWebPage(const WebOpener& opener, const QString& url, const QString& title) {
    if (opener && opener(url)) return true;
    platform::Prompter::instance().inform(
        title, QStringLiteral("Nothing could be started to open it. The address is ") + url + QLatin1Char('.'));
    return false;
}

}  // namespace corvane::app
