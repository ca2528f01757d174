#pragma once
// Opening a web address (or a "mailto:" one) in the user's browser or mail program, and saying where it
// is when nothing could be started, so that a link never seems dead. Main thread (it may show an alert).

#include <QString>

#include <functional>

namespace corvane::app {

/// Opens an address; false when no program could be started. Bound to the desktop by the application,
/// faked by tests.
using WebOpener = std::function<bool(const QString& url)>;

/// Opens `url` with `opener`; when there is no opener or it fails, an alert titled `title` gives the
/// address instead. True when it opened.
bool openWebPage(const WebOpener& opener, const QString& url, const QString& title);

}  // namespace corvane::app
