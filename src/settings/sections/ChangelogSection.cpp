#include "settings/sections/ChangelogSection.h"

#include "model/ChangeLog.h"
#include "ui/ChangeEntryView.h"

#include <QVBoxLayout>

namespace corvane::settings {

QWidget* makeChangelogSection(SettingsPageContext&) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // All of the log, not only what is new since the version last seen.
    for (const ChangeEntry& entry : changeLog()) {
        auto* row = new QWidget(list);
        auto* padding = new QVBoxLayout(row);
        padding->setContentsMargins(0, 4, 0, 4);
        padding->addWidget(new ui::ChangeEntryView(entry, true, row));
        column->addWidget(row);
    }
    return list;
}

}  // namespace corvane::settings
