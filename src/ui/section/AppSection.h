#pragma once
// The main window's sections, in sidebar order, identified by their raw texts: what the shell and the
// section pages name a section by. Plain values, any thread.

#include <QString>

#include <array>
#include <optional>

namespace corvane::ui {

enum class AppSection { show, choose, buy, make };

/// Every section in list order.
inline constexpr std::array<AppSection, 4> allSections{AppSection::show, AppSection::choose, AppSection::buy,
                                                       AppSection::make};

/// "Show", "Choose", "Buy" or "Make".
QString rawValue(AppSection section);
/// The section whose raw value equals `text` exactly; none for any other text.
std::optional<AppSection> sectionFromRawValue(const QString& text);
/// The sidebar row's symbol name.
QString sectionSymbol(AppSection section);

}  // namespace corvane::ui
