#pragma once
// The content of the "What's new" section: every entry of the built-in change log, newest first, each with
// its version header. No state; main thread; owned by its section card.

class QWidget;

namespace corvane::settings {

struct SettingsPageContext;

QWidget* makeChangelogSection(SettingsPageContext& context);

}  // namespace corvane::settings
