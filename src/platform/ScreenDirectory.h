#pragma once
// The screens attached, in the system's order, each with a stable 32-bit number (a hash of its name,
// manufacturer, model and serial) that stands in for the display number other code keeps.

#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QScreen;

namespace corvane::platform {

struct ScreenEntry {
    quint32 id = 0;
    QString name;
    QRect geometry;
    QScreen* screen = nullptr;  ///< the live screen; may be null for screens a test made up
};

/// Whether two entries name the same screen: the same live screen, or for made-up entries the same number,
/// name and frame.
bool isSameScreen(const ScreenEntry& a, const ScreenEntry& b);

class ScreenDirectory {
public:
    /// The current screens, primary first, then the rest in the system's order.
    static std::vector<ScreenEntry> screens();
    /// The stable number of a screen.
    static quint32 screenID(const QScreen* screen);
    /// The main screen: the one holding the focused window, else the first listed (the primary); none
    /// when no screen is attached.
    static std::optional<ScreenEntry> mainScreen();
    /// The attached screen numbered `id`; none when no attached screen has that number (0 never matches:
    /// it stands for a screen without one).
    static std::optional<ScreenEntry> find(quint32 id);
    /// Whether `screen` is among the attached screens now.
    static bool isAttached(const ScreenEntry& screen);
    /// Replaces the real screen list (tests); an empty function restores it.
    static void setProviderForTesting(std::function<std::vector<ScreenEntry>()> provider);
};

}  // namespace corvane::platform
