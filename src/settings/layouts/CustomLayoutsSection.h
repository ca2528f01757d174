#pragma once
// The "Custom Frame & Wall Art Layouts & Pricing" section: the studio's custom layouts (the catalogue's own
// list beside the settings), grouped by product kind under "Single frame", "Collage (framed)", "Cluster
// (framed)" and "Wall Art" (print and canvas layouts are not listed), each group in name order, each row
// with the layout's name, how it is priced, "Edit…" (the page's layout-designer sheet; dimmed while the
// application has no designer) and delete, which asks first. Built by the page each time the section
// opens; main thread.

#include "model/CustomLayout.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
class ElidedLabel;
}  // namespace corvane::ui

namespace corvane::settings {

class PageSheets;
class SettingsPage;
struct SettingsPageContext;

/// "Priced by size (3 bands)" ("1 band") with bands; else "Fixed · %g" of a price above 0; else "Unpriced".
QString layoutPriceSummary(const CustomLayout& layout);

/// The listed kinds with their layouts, in the order single, collage, cluster, wall art; each group in name
/// order (case ignored, equal names in stored order); kinds without layouts are left out.
struct CustomLayoutGroup {
    ProductKind kind;
    QString heading;
    std::vector<CustomLayout> layouts;
};
std::vector<CustomLayoutGroup> customLayoutGroups(const store::StudioCatalogue& catalogue);

/// One layout's row.
struct CustomLayoutRow {
    QUuid id;
    ui::ElidedLabel* name = nullptr;
    QLabel* price = nullptr;
    ui::Button* edit = nullptr;
    ui::Button* remove = nullptr;
};

class CustomLayoutsSection : public QWidget {
    Q_OBJECT
public:
    /// `page` asks before a delete and presents the designer; null in a page-less host (no delete, no edit).
    CustomLayoutsSection(store::StudioCatalogue& catalogue, SettingsPage* page, QWidget* parent = nullptr);

    QLabel* hint() const { return m_hint; }
    const std::vector<QLabel*>& headings() const { return m_headings; }
    const std::vector<CustomLayoutRow>& rows() const { return m_rows; }

    /// "Edit…": the layout in the designer sheet.
    void editCustomLayout(const CustomLayout& layout);
    /// The trash button: asks, then deletes the layout from the catalogue.
    void confirmDeleteLayout(const CustomLayout& layout);

private:
    void rebuild();

    store::StudioCatalogue& m_catalogue;
    SettingsPage* m_page;
    QLabel* m_hint;
    QWidget* m_groups = nullptr;
    QVBoxLayout* m_column;
    std::vector<QLabel*> m_headings;
    std::vector<CustomLayoutRow> m_rows;
};

/// The section's content as the page builds it.
QWidget* customLayoutsSection(SettingsPageContext& context);

}  // namespace corvane::settings
