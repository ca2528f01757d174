#pragma once
// The screens attached, in the system's order, each with a stable 32-bit number (a hash of its name,
// manufacturer, model and serial) that stands in for the display number other code keeps.

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QScreen;

namespace corvane::platform {

struct ScreenEntry {
    quint32 id = 0;
    QString name;
    QRect geometry;
    QScreen* screen = nullptr;  ///< the live screen; may be null for screens a test made up
};

class ScreenDirectory {
public:
    /// The current screens, primary first, then the rest in the system's order.
    static std::vector<ScreenEntry> screens();
    /// The stable number of a screen.
    static quint32 screenID(const QScreen* screen);
    /// Replaces the real screen list (tests); an empty function restores it.
    static void setProviderForTesting(std::function<std::vector<ScreenEntry>()> provider);
};

}  // namespace corvane::platform
