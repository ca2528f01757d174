#pragma once
// Which attached screen the client looks at, for the screens that put content there (the Choose
// comparison, a cart line). Plain functions; main thread.

#include "platform/ScreenDirectory.h"

#include <optional>
#include <vector>

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::display {

/// The screen the client looks at: none in single-screen mode or with fewer than two screens; else the
/// store's customer screen when it is not `main` (or there is no main screen); else the first of `screens`
/// that is not `main`; else none.
std::optional<platform::ScreenEntry> customerDisplayScreen(bool singleScreenOnly,
                                                           const std::optional<platform::ScreenEntry>& storeCustomer,
                                                           const std::optional<platform::ScreenEntry>& main,
                                                           const std::vector<platform::ScreenEntry>& screens);
/// The same for the attached screens, the main screen and the catalogue's choice.
std::optional<platform::ScreenEntry> customerDisplayScreen(const store::StudioCatalogue& catalogue);

}  // namespace corvane::display
