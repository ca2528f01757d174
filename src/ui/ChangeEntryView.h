#pragma once
// One release of the built-in change log: optionally a "Version 1.18" line with the release date at the
// right, then each change behind a coral check mark, wrapping as far as it needs and never cut. Shown by
// the What's New sheet and by the settings page's version history. No state; main thread.

#include "model/ChangeLog.h"

#include <QWidget>

namespace corvane::ui {

class ChangeEntryView : public QWidget {
    Q_OBJECT
public:
    ChangeEntryView(const ChangeEntry& entry, bool showVersionHeader, QWidget* parent = nullptr);

    /// The release date as the header shows it: day, abbreviated month and year, in the user's language.
    static QString dateText(const Date& date);
};

}  // namespace corvane::ui
