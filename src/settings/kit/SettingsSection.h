#pragma once
// One section of the settings page as the page's table describes it: its key (the expanded flag is
// "vmv.exp." + key), title, symbol, tab, the group that spacers separate, the count its header shows, its
// scroll anchor and the factory of its content; and the lookups the page makes in a table of them. Plain
// values; main thread.
//
// A section without `content` is not shown at all (no empty card); the page builds the content each time the
// section opens and deletes it when it closes, so the content keeps nothing that must outlive that: state
// the page must keep while the section is closed (the customer-screen calibration, for one) is a page object
// (SettingsPage::pageObject).

#include "ui/section/SettingsTab.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

using ui::SettingsTab;
struct SettingsPageContext;

/// Builds a section's content when the section opens; the page takes ownership.
using SectionContent = std::function<QWidget*(SettingsPageContext& context)>;
/// The number a section's header shows, read from the catalogue on every update of the page.
using SectionCount = std::function<std::int64_t(const store::StudioCatalogue& catalogue)>;

struct SettingsSection {
    QString key;
    QString title;
    QString symbol;
    SettingsTab tab = SettingsTab::general;
    /// Sections of one tab whose groups differ are set apart by a 12-point gap.
    int group = 0;
    SectionCount count;             ///< empty: no count on the header
    std::optional<QString> anchor;  ///< what a scroll request names to open and show this section
    SectionContent content;         ///< empty: the section is not shown
};

/// "vmv.exp." followed by `key`: the preference holding whether the section is open.
QString expandedFlagKey(const QString& key);

/// The sections of `table` that the page shows on `tab`: those with content, in order.
std::vector<const SettingsSection*> shownSections(const std::vector<SettingsSection>& table, SettingsTab tab);
/// The section of `table` whose anchor is `anchor`, on any tab; null when none has it.
const SettingsSection* sectionWithAnchor(const std::vector<SettingsSection>& table, const QString& anchor);

}  // namespace corvane::settings
