#pragma once
// Puts the photo comparison of the Choose section or the Buy screen where the client can see it: a mirror on
// the customer screen that follows the comparison live, ignores the mouse and never takes the focus, or,
// when there is no separate customer screen, the comparison itself as a full-screen window on the
// photographer's screen with the keyboard focus. The section that compares supplies the comparison view
// through a factory (it owns the comparison state); this controller adds the presenter margin and the
// watermark, places the windows and takes them down when their screen goes. One controller per comparing
// section, owned by it; destroying it closes both windows. Main thread.

#include "platform/ScreenDirectory.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::display {

class CustomerWindow;
class ScreenLossGuard;
enum class CustomerWindowRole;

/// How the comparison view is to be built; its background is always black and highlighting off.
struct CompareContentOptions {
    bool interactive = true;       ///< false for the mirror: the client's copy takes no input
    bool customerDisplay = false;  ///< true for the mirror
    double cellSpacing = 6;
    double cellChromeHeight = 18;
    double bwContrast = 1;  ///< the studio's black-and-white contrast
};
/// Builds a comparison view bound to the section's live comparison state.
using CompareContentFactory = std::function<std::unique_ptr<QWidget>(const CompareContentOptions& options)>;

class CompareWindowController {
public:
    /// `catalogue` gives the studio's settings (presenter margin, watermark text, contrast) and `preferences`
    /// the watermark preference; both must outlive the controller.
    CompareWindowController(store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                            CompareContentFactory factory);
    ~CompareWindowController();
    CompareWindowController(const CompareWindowController&) = delete;
    CompareWindowController& operator=(const CompareWindowController&) = delete;

    /// With a customer screen other than `screen` (the photographer's), shows the mirror there; otherwise
    /// the interactive window on `screen`. Does nothing when that window is already up (its content is live),
    /// when its screen is not attached, or when the factory builds no view.
    void open(const platform::ScreenEntry& screen, const std::optional<platform::ScreenEntry>& customerScreen);
    /// Closes the interactive window, then the mirror. Harmless when nothing is open.
    void close();
    /// Closes the mirror only.
    void closeMirror();

    CustomerWindow* window() const;
    CustomerWindow* mirror() const;

private:
    /// One of the two windows: where it is kept, how it is built and what takes it down.
    struct Slot {
        QPointer<CustomerWindow>& window;
        std::unique_ptr<ScreenLossGuard>& guard;
        CustomerWindowRole role;
    };
    /// The factory's view with the margin (when asked and set) and the watermark; null without a view.
    std::unique_ptr<QWidget> content(const CompareContentOptions& options, bool withMargin) const;
    /// Shows `slot`'s window on `screen` unless it is up already, and guards it.
    void openIn(Slot slot, const platform::ScreenEntry& screen);

    store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CompareContentFactory m_factory;
    QPointer<CustomerWindow> m_window;
    QPointer<CustomerWindow> m_mirror;
    std::unique_ptr<ScreenLossGuard> m_windowGuard;
    std::unique_ptr<ScreenLossGuard> m_mirrorGuard;
};

}  // namespace corvane::display
