#pragma once
// The Buy screen's customer-display mode ("off", "on" or "pinned", kept in the preferences) and the texts of
// the controls that drive it. "pinned" differs from "on" only in surviving a departure from the Buy screen.
// Plain functions; main thread.

#include <QString>

#include <optional>

namespace corvane::buy {

/// The preference holding the mode text.
inline constexpr const char* displayModeKey = "vmv.buyCustomerDisplayMode";

/// 0 for "off", 1 for "on", 2 for "pinned"; none for any other text.
std::optional<int> displayModeIndex(const QString& raw);
/// The index a label shows: that of `raw`, 0 for an unknown text.
int displayModeLabelIndex(const QString& raw);
/// True for "on" and "pinned": the display shows the design.
bool displayModeShows(const QString& raw);
/// The mode the button steps to: "on" → "pinned" → "off"; "off" and any unknown text → "on".
QString nextDisplayMode(const QString& raw);

/// The mode button's help text.
QString displayModeHelp(bool hasCustomerScreen, const QString& raw);
/// The actual-size button's help text.
QString actualSizeHelp(bool actualSize);

}  // namespace corvane::buy
