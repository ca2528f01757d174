/*
 * Lists the studio's custom layouts in groups and lets each one be edited or deleted. The list is
 * not patched in place: the catalogue's change signal leads to rebuild(), which reads the groups
 * again and replaces the whole block of rows under the hint. Row buttons hand their own copy of
 * the layout to the edit and delete methods. Editing goes through the page's shared sheets object,
 * deleting through the page's confirmation and then the catalogue.
 */
#include "settings/layouts/CustomLayoutsSection.h"

#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/PageSheets.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::settings {

// Size bands take precedence over a fixed price: one band gives "Priced by size (1 band)" even
// when a price of 45 is also set. Without bands that price gives "Fixed · 45", and 0 or less gives
// "Unpriced".
QString layoutPriceSummary(const CustomLayout& layout) {
    const std::size_t bands = layout.priceBands.size();
    if (bands >= 1)
        return QStringLiteral("Priced by size (") + QString::number(bands) +
               (bands == 1 ? QStringLiteral(" band)") : QStringLiteral(" bands)"));
    if (layout.price > 0) return QStringLiteral("Fixed · ") + platform::format::g(layout.price);
    return QStringLiteral("Unpriced");
}

std::vector<CustomLayoutGroup> customLayoutGroups(const store::StudioCatalogue& catalogue) {
    // The catalogue is asked once per entry, in this order, so the table fixes both which kinds
    // are listed and how the groups follow each other.
    static const std::pair<ProductKind, const char*> kinds[] = {{ProductKind::single, "Single frame"},
                                                                {ProductKind::collage, "Collage (framed)"},
                                                                {ProductKind::cluster, "Cluster (framed)"},
                                                                {ProductKind::artPanel, "Wall Art"}};
    std::vector<CustomLayoutGroup> groups;
    for (const auto& [kind, heading] : kinds) {
        std::vector<CustomLayout> layouts = catalogue.customLayouts(kind);
        if (!layouts.empty()) groups.push_back({kind, QString::fromUtf8(heading), std::move(layouts)});
    }
    return groups;
}

QWidget* customLayoutsSection(SettingsPageContext& context) {
    return new CustomLayoutsSection(context.catalogue, context.page);
}

CustomLayoutsSection::CustomLayoutsSection(store::StudioCatalogue& catalogue, SettingsPage* page, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_page(page) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_hint =
        helpText(QStringLiteral("Layouts you design in Buy (Layout menu → “New layout…”) appear here, where "
                                "their design and pricing can be edited or removed."));
    m_column->addWidget(m_hint);
    // The signal reports later changes only, so the first fill is the direct call below; the hint
    // and the column must exist by then, as rebuild() uses both.
    connect(&catalogue, &store::StudioCatalogue::customLayoutsChanged, this, &CustomLayoutsSection::rebuild);
    rebuild();
}

void CustomLayoutsSection::rebuild() {
    m_hint->setVisible(m_catalogue.customLayouts().empty());
    // The rows go later: a row's own delete may be what changed the list.
    if (m_groups) {
        // Hidden at once because the deletion waits for the event loop, and the old rows would
        // otherwise still show beside the new ones.
        m_groups->hide();
        m_column->removeWidget(m_groups);
        m_groups->deleteLater();
    }
    // These point into the block about to be deleted, so they are emptied before the new rows are
    // recorded.
    m_headings.clear();
    m_rows.clear();
    m_groups = new QWidget;
    auto* column = new QVBoxLayout(m_groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const bool canEdit = m_page && m_page->pageObject<PageSheets>().canEditLayouts();
    for (const CustomLayoutGroup& group : customLayoutGroups(m_catalogue)) {
        column->addSpacing(6);
        QLabel* heading = helpText(group.heading);
        heading->setFont(ui::textFont(ui::TextStyle::Caption, QFont::DemiBold));
        column->addWidget(heading);
        m_headings.push_back(heading);
        for (const CustomLayout& layout : group.layouts) {
            CustomLayoutRow row{layout.id};
            row.name = new ui::ElidedLabel(layout.name, ui::TextStyle::Body, ui::colors::label());
            // A fixed width lines up the prices of all rows; longer names are elided.
            row.name->setFixedWidth(200);
            row.price = helpText(layoutPriceSummary(layout));
            // helpText() turns wrapping on; a price is to stay on one line beside the name.
            row.price->setWordWrap(false);
            row.edit = new ui::Button(QStringLiteral("Edit…"), ui::ButtonStyle::Bordered, ui::ControlSize::Small);
            row.edit->setEnabled(canEdit);
            if (!canEdit) row.edit->setToolTip(QStringLiteral("The layout designer is not available in this version."));
            // The layout is captured by value: the groups exist only while this loop runs, and the
            // click comes later.
            connect(row.edit, &QAbstractButton::clicked, this, [this, layout] { editCustomLayout(layout); });
            row.remove = trashButton();
            row.remove->setEnabled(m_page != nullptr);
            connect(row.remove, &QAbstractButton::clicked, this, [this, layout] { confirmDeleteLayout(layout); });
            auto* line = new QHBoxLayout;
            line->setContentsMargins(10, 0, 0, 0);
            line->setSpacing(10);
            line->addWidget(row.name);
            line->addWidget(row.price);
            line->addStretch(1);
            line->addWidget(row.edit);
            line->addWidget(row.remove);
            column->addLayout(line);
            m_rows.push_back(row);
        }
    }
    m_column->addWidget(m_groups);
}

void CustomLayoutsSection::editCustomLayout(const CustomLayout& layout) {
    if (m_page) m_page->pageObject<PageSheets>().editCustomLayout(layout);
}

void CustomLayoutsSection::confirmDeleteLayout(const CustomLayout& layout) {
    if (!m_page) return;
    const bool confirmed = m_page->confirmContinue(
        QStringLiteral("Delete “") + platform::isolated(layout.name) + QStringLiteral("”?"),
        QStringLiteral("The layout disappears from Buy's Layout menus. Lines already in carts keep their prices."));
    if (confirmed) m_catalogue.deleteCustomLayout(layout.id);
}

}  // namespace corvane::settings
