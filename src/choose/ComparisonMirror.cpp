/*
 * Decides whether the customer display shows the comparison and keeps track of the views built for
 * it. updateCompareWindow() looks up both screens afresh and opens or closes the window
 * controller. The controller gets its content through the constructor's factory, wrapped so that
 * each view built is also noted in m_views. The destructor deletes from that list whatever is
 * still alive.
 */
#include "choose/ComparisonMirror.h"

#include "choose/CompareSession.h"
#include "choose/compare/CompareView.h"
#include "render/display/CustomerDisplayScreen.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::choose {

std::optional<platform::ScreenEntry> presenterScreen() { return platform::ScreenDirectory::mainScreen(); }

display::CompareContentFactory compareViewFactory(CompareSession& session, const ui::SectionContext& context) {
    return [&session, &context](const display::CompareContentOptions& options) -> std::unique_ptr<QWidget> {
        CompareViewConfig config;
        config.interactive = options.interactive;
        config.isCustomerDisplay = options.customerDisplay;
        config.background = Qt::black;
        config.bwContrast = options.bwContrast;
        return std::make_unique<CompareView>(session, context, std::move(config));
    };
}

ComparisonMirror::ComparisonMirror(store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                                   const CompareSession& session, display::CompareContentFactory factory)
    : m_catalogue(catalogue),
      m_session(session),
      m_windows(catalogue, preferences,
                [this, factory = std::move(factory)](const display::CompareContentOptions& options) {
                    std::unique_ptr<QWidget> view = factory(options);
                    // Views deleted along with their windows read as null by now; dropping them
                    // keeps the list from growing with every reopening.
                    std::erase_if(m_views, [](const QPointer<QWidget>& built) { return built.isNull(); });
                    if (view) m_views.emplace_back(view.get());
                    return view;
                }) {}

// A view that already went with its window reads as null here, and deleting null does nothing.
ComparisonMirror::~ComparisonMirror() {
    // A closed window is deleted only once control returns to the event loop, but the session its view
    // shows may go right after the mirror: the views go now, so that nothing reaches them in between.
    for (const QPointer<QWidget>& view : m_views) delete view.data();
}

void ComparisonMirror::updateCompareWindow() {
    const auto customer = display::customerDisplayScreen(m_catalogue);
    const auto presenter = presenterScreen();
    // All three are needed: losing one, for example the last compared photo, takes the mirror
    // down.
    if (!customer || !presenter || m_session.ids().empty()) {
        m_windows.close();
        return;
    }
    m_windows.open(*presenter, customer);
}

}  // namespace corvane::choose
