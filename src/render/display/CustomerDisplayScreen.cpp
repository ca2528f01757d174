/*
 * Chooses the screen that faces the client. The longer overload decides purely from its arguments;
 * the shorter one collects the catalogue's choice and the attached screens and passes them on.
 */
#include "render/display/CustomerDisplayScreen.h"

#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::display {

namespace {

// Without a main screen nothing counts as main, so every candidate qualifies.
bool isMain(const platform::ScreenEntry& screen, const std::optional<platform::ScreenEntry>& main) {
    return main && platform::isSameScreen(screen, *main);
}

}  // namespace

std::optional<platform::ScreenEntry> customerDisplayScreen(bool singleScreenOnly,
                                                           const std::optional<platform::ScreenEntry>& storeCustomer,
                                                           const std::optional<platform::ScreenEntry>& main,
                                                           const std::vector<platform::ScreenEntry>& screens) {
    if (singleScreenOnly || screens.size() < 2) return std::nullopt;
    // The store's choice wins over list order unless it is the main screen: with A as main, a
    // choice of A and screens A, B, C, the search below gives B.
    if (storeCustomer && !isMain(*storeCustomer, main)) return storeCustomer;
    const auto other = std::find_if(screens.begin(), screens.end(),
                                    [&](const platform::ScreenEntry& screen) { return !isMain(screen, main); });
    if (other == screens.end()) return std::nullopt;
    return *other;
}

std::optional<platform::ScreenEntry> customerDisplayScreen(const store::StudioCatalogue& catalogue) {
    // Single-screen mode is settled here, before any screen is queried, which is why the call
    // below passes false.
    if (catalogue.singleScreenOnly()) return std::nullopt;
    return customerDisplayScreen(false, catalogue.customerScreen(), platform::ScreenDirectory::mainScreen(),
                                 platform::ScreenDirectory::screens());
}

}  // namespace corvane::display
