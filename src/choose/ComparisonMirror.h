#pragma once
// The Choose screen's comparison on the customer screen: while photos are compared, the application is not
// in single-screen mode and a screen other than the photographer's exists, a read-only mirror of the
// comparison covers that screen; otherwise nothing is there. The mirror shows the live comparison, so it
// is opened once and left alone while it stays wanted; the screen-loss guard takes it down when its
// screen goes, and the next update opens it again where it then belongs. Owned by the Choose page; main
// thread.

#include "platform/ScreenDirectory.h"
#include "render/display/CompareWindowController.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
struct SectionContext;
}

namespace corvane::choose {

class CompareSession;

/// The photographer's screen: the one holding the focused window, else the first attached; none without
/// screens.
std::optional<platform::ScreenEntry> presenterScreen();

/// Builds the compare windows' comparison view of `session`: black, read only on the customer display,
/// interactive in the photographer's own window. `session` and `context` must outlive the views.
display::CompareContentFactory compareViewFactory(CompareSession& session, const ui::SectionContext& context);

class ComparisonMirror {
public:
    /// `store` and `session` must outlive the mirror; `factory` builds the comparison view for a window.
    ComparisonMirror(store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                     const CompareSession& session, display::CompareContentFactory factory);
    /// Closes the mirror; every comparison view it built goes at once.
    ~ComparisonMirror();
    ComparisonMirror(const ComparisonMirror&) = delete;
    ComparisonMirror& operator=(const ComparisonMirror&) = delete;

    /// Opens the mirror when it is wanted and not open; closes it when it is not wanted.
    void updateCompareWindow();
    /// Takes the mirror down (the section is left).
    void close() { m_windows.close(); }

    const display::CompareWindowController& windows() const { return m_windows; }

private:
    store::StudioCatalogue& m_catalogue;
    const CompareSession& m_session;
    /// The views built for windows, which outlive a closed window until the event loop deletes it.
    std::vector<QPointer<QWidget>> m_views;
    display::CompareWindowController m_windows;
};

}  // namespace corvane::choose
