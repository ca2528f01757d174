/*
 * Maps the stored mode text to an index and derives from it whether the display shows, the next
 * mode and the mode button's help. These go through displayModeLabelIndex, so an unknown text acts
 * as "off"; displayModeIndex itself reports it as none.
 */
#include "buy/display/DisplayMode.h"

#include <array>

namespace corvane::buy {

namespace {

// The position of a text is its index, which the switches below rely on; reordering the texts
// means changing their cases too.
const std::array<QString, 3>& modeTexts() {
    static const std::array<QString, 3> texts{QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("pinned")};
    return texts;
}

}  // namespace

std::optional<int> displayModeIndex(const QString& raw) {
    for (int i = 0; i < int(modeTexts().size()); ++i)
        if (modeTexts()[i] == raw) return i;
    return std::nullopt;
}

int displayModeLabelIndex(const QString& raw) { return displayModeIndex(raw).value_or(0); }

bool displayModeShows(const QString& raw) { return displayModeLabelIndex(raw) != 0; }

QString nextDisplayMode(const QString& raw) {
    // With "on" the index is 1 and the result is modeTexts()[2], "pinned".
    switch (displayModeLabelIndex(raw)) {
        case 1:
            return modeTexts()[2];
        case 2:
            return modeTexts()[0];
        default:
            return modeTexts()[1];
    }
}

QString displayModeHelp(bool hasCustomerScreen, const QString& raw) {
    // Checked before the mode, so a pinned mode without a screen also asks for one.
    if (!hasCustomerScreen) return QStringLiteral("Connect a second display to show this to the customer");
    switch (displayModeLabelIndex(raw)) {
        case 1:
            return QStringLiteral("Customer display: on — click to pin it on");
        case 2:
            return QStringLiteral("Customer display: pinned on (stays on, remembered) — click to turn off");
        default:
            return QStringLiteral("Customer display: off — click to show this product");
    }
}

QString actualSizeHelp(bool actualSize) {
    return actualSize ? QStringLiteral("Actual size on the customer display — click to return to the normal view")
                      : QStringLiteral("Show the product at its TRUE physical size on the customer display");
}

}  // namespace corvane::buy
