#pragma once
// The text of the built-in release notes, newest release first. Read only by changeLog(), which builds
// the shared ChangeEntry list from it once.

#include <vector>

namespace corvane::changelog {

struct Release {
    const char* version;  ///< UTF-8
    int year;
    int month;
    int day;
    std::vector<const char*> changes;  ///< UTF-8 lines in display order
};

/// Every release, newest first.
std::vector<Release> releases();

}  // namespace corvane::changelog
