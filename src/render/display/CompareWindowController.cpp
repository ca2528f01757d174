/*
 * Builds, shows and takes down the two comparison windows. open() picks the slot, and openIn()
 * fills it through references to the controller's own members: content() wraps the factory's view,
 * a CustomerWindow shows it, and a guard calls back into close() or closeMirror() when the screen
 * is lost. At most one window is held per slot.
 */
#include "render/display/CompareWindowController.h"

#include "render/display/CustomerWindow.h"
#include "render/display/PresenterMargin.h"
#include "render/display/ScreenLossGuard.h"
#include "render/display/WatermarkOverlay.h"
#include "store/StudioCatalogue.h"

namespace corvane::display {

CompareWindowController::CompareWindowController(store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                                                 CompareContentFactory factory)
    : m_catalogue(catalogue), m_preferences(preferences), m_factory(std::move(factory)) {}

// The guards' callbacks hold `this`, so they must be stopped before the controller goes.
CompareWindowController::~CompareWindowController() { close(); }

CustomerWindow* CompareWindowController::window() const { return m_window; }
CustomerWindow* CompareWindowController::mirror() const { return m_mirror; }

std::unique_ptr<QWidget> CompareWindowController::content(const CompareContentOptions& options, bool withMargin) const {
    const AppSettings& settings = m_catalogue.settings();
    // Calling an empty std::function would throw, so a missing factory is treated like one that
    // builds no view.
    std::unique_ptr<QWidget> view = m_factory ? m_factory(options) : nullptr;
    if (!view) return nullptr;
    if (withMargin && settings.presenterMargin > 0)
        view = std::make_unique<PresenterMargin>(settings.presenterMargin, std::move(view));
    // Applied last, so the watermark is given the view together with its margin.
    return WatermarkOverlay::over(std::move(view), m_preferences, settings.watermarkText());
}

void CompareWindowController::open(const platform::ScreenEntry& screen,
                                   const std::optional<platform::ScreenEntry>& customerScreen) {
    if (customerScreen && !platform::isSameScreen(*customerScreen, screen))
        openIn({m_mirror, m_mirrorGuard, CustomerWindowRole::compareMirror}, *customerScreen);
    else
        openIn({m_window, m_windowGuard, CustomerWindowRole::compare}, screen);
}

void CompareWindowController::openIn(Slot slot, const platform::ScreenEntry& screen) {
    // A window that has merely hidden itself still fills its slot; only closing it or its deletion
    // makes room for a new one.
    if (slot.window || !platform::ScreenDirectory::isAttached(screen)) return;
    // The mirror is the client's copy: read only, in the presenter margin, gone with the second screen.
    const bool mirror = slot.role == CustomerWindowRole::compareMirror;
    CompareContentOptions options;
    options.interactive = !mirror;
    options.customerDisplay = mirror;
    options.bwContrast = m_catalogue.settings().bwContrast;
    std::unique_ptr<QWidget> view = content(options, mirror);
    if (!view) return;
    slot.window = new CustomerWindow(slot.role, std::move(view), screen);
    slot.window->showOn(screen);
    // Captures the flag rather than `slot`, which is a parameter and no longer exists when the
    // guard fires.
    slot.guard = std::make_unique<ScreenLossGuard>(screen, mirror, [this, mirror] {
        if (mirror)
            closeMirror();
        else
            close();
    });
}

void CompareWindowController::close() {
    if (m_window) m_window->dispose();
    // dispose() deletes only later, from the event loop, so the pointer would stay set until then.
    // Clearing it now lets open() build a new window straight away.
    m_window = nullptr;
    if (m_windowGuard) m_windowGuard->stop();
    m_windowGuard.reset();
    closeMirror();
}

void CompareWindowController::closeMirror() {
    if (m_mirror) m_mirror->dispose();
    m_mirror = nullptr;
    if (m_mirrorGuard) m_mirrorGuard->stop();
    m_mirrorGuard.reset();
}

}  // namespace corvane::display
