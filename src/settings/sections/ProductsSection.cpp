/*
 * Builds the editor for the product types and built-in layouts on offer and fills it from the
 * settings record. A click or keystroke writes through editSettings; pricingSettingsChanged runs
 * showStored, which copies the stored values back into the controls. The type rows come from
 * typeRow, called through m_typeRows, and leave their controls in m_rows, while the layout
 * switches are made once in the constructor and kept in m_layouts. Check boxes are filled with
 * their signals blocked, so showing a value does not store it again.
 */
#include "settings/sections/ProductsSection.h"

#include "model/AppSettings.h"
#include "model/GridLayout.h"
#include "model/ProductCategorySymbol.h"
#include "platform/Text.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace corvane::settings {

namespace {

// The button carries a symbol and no text, so the accessible name is what a screen reader has to
// announce.
ui::Button* productArrowButton(const QString& symbol, const QString& name) {
    auto* button = new ui::Button({}, ui::ButtonStyle::Borderless, ui::ControlSize::Small);
    button->setSymbol(symbol);
    button->setAccessibleName(name);
    return button;
}

// Sets the box without emitting toggled. The toggled handlers write to the settings, so an
// unblocked setChecked would turn each refresh into another edit.
void showProductChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

}  // namespace

QWidget* productsSection(SettingsPageContext& context) { return new ProductsSection(context.catalogue); }

ProductsSection::ProductsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_typeRows([this](ProductCategory category, std::size_t position) { return typeRow(category, position); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    column->addLayout(m_rowsLayout);
    column->addWidget(helpText(QStringLiteral(
        "Choose which product types appear in the Buy designer, reorder them with the arrows, and rename them. The "
        "default name is shown when the field is left blank. At least one must stay on.")));
    auto* divider = new ui::Divider;
    auto* faint = new QGraphicsOpacityEffect(divider);
    faint->setOpacity(0.4);
    divider->setGraphicsEffect(faint);
    column->addWidget(divider);
    column->addWidget(subheading(QStringLiteral("Built-in layouts"), false));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(32);
    columns->addWidget(layoutsColumn(QStringLiteral("Collage (framed)"), QStringLiteral("collage:"), false), 0,
                       Qt::AlignTop);
    columns->addWidget(layoutsColumn(QStringLiteral("Cluster (framed)"), QStringLiteral("cluster:"), true), 0,
                       Qt::AlignTop);
    columns->addWidget(layoutsColumn(QStringLiteral("Wall Art"), QStringLiteral("artPanel:"), false), 0, Qt::AlignTop);
    columns->addStretch(1);
    column->addLayout(columns);

    // Connected and called last: showStored needs m_rowsLayout to put the type rows in and
    // m_layouts filled by the three layoutsColumn calls. The direct call makes the first rows.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &ProductsSection::showStored);
    showStored();
}

// Makes one column of switches and records each in m_layouts for showStored. Collage and Wall Art
// both list collageLayouts, so the prefix handed to builtInLayoutKey is what separates their
// switches; `clusters` picks the other list.
QWidget* ProductsSection::layoutsColumn(const QString& title, const QString& prefix, bool clusters) {
    auto* holder = new QWidget;
    auto* list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(5);
    list->addWidget(
        ui::makeLabel(title, ui::textFont(ui::TextStyle::Caption, QFont::DemiBold), ui::colors::secondaryLabel()));
    for (const GridLayout& layout : clusters ? GridLayout::clusterLayouts() : GridLayout::collageLayouts()) {
        const QString key = builtInLayoutKey(prefix, layout);
        auto* box = new QCheckBox(layout.name);
        // The key is captured by value because the handler outlives this loop.
        connect(box, &QCheckBox::toggled, this, [this, key](bool visible) {
            m_catalogue.editSettings([&](AppSettings& s) { setBuiltInLayoutVisible(s, key, visible); });
        });
        list->addWidget(box);
        m_layouts.push_back({key, box});
    }
    return holder;
}

// Called by m_typeRows for one position. Besides returning the widget it appends the row's
// controls to m_rows, so showStored empties that list before asking for rows.
QWidget* ProductsSection::typeRow(ProductCategory category, std::size_t index) {
    const int position = int(index);
    // Read from the keys m_typeRows holds, which must already be the new order at this point. With
    // seven types `last` is 6: row 0 can only move down and row 6 only up.
    const int last = int(m_typeRows.keys().size()) - 1;
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    ProductTypeRow row{category};
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    row.up = productArrowButton(QStringLiteral("chevron.up"), QStringLiteral("Move up"));
    row.down = productArrowButton(QStringLiteral("chevron.down"), QStringLiteral("Move down"));
    row.up->setEnabled(position > 0);
    row.down->setEnabled(position < last);
    for (auto [button, step] : {std::pair{row.up, -1}, std::pair{row.down, 1}})
        connect(button, &QAbstractButton::clicked, this, [this, position, step] {
            // The move is tried on a copy, and the order is stored only if moveProductCategory
            // accepts it, so a refused move causes no settings edit. `position` is fixed when the
            // row is made, so a row must be made again when its place changes.
            AppSettings changed = m_catalogue.settings();
            if (moveProductCategory(changed, position, step))
                m_catalogue.editSettings([&](AppSettings& s) { s.productOrder = changed.productOrder; });
        });
    arrows->addWidget(row.up);
    arrows->addWidget(row.down);
    line->addLayout(arrows);
    row.enabled = new QCheckBox;
    // The raw value is the key under which showStored looks up both the enabled state and the
    // name; it also serves as the default name in the placeholder.
    const QString raw = QString::fromLatin1(json::rawValue(category));
    row.enabled->setAccessibleName(raw);
    connect(row.enabled, &QCheckBox::toggled, this, [this, category](bool on) {
        // Tried on a copy first, as the rule may refuse the change. Only the list of enabled types
        // is then copied over, leaving the other settings alone.
        AppSettings changed = m_catalogue.settings();
        if (setProductCategoryEnabled(changed, category, on))
            m_catalogue.editSettings(
                [&](AppSettings& s) { s.enabledProductCategories = changed.enabledProductCategories; });
        else
            showStored();  // refused: the switch shows on again
    });
    line->addWidget(row.enabled);
    auto* symbol = new ui::SymbolIcon(productCategorySymbol(category), 14, ui::colors::secondaryLabel());
    symbol->setFixedWidth(18);
    line->addWidget(symbol);
    row.name = new QLineEdit;
    row.name->setPlaceholderText(raw);
    row.name->setMaximumWidth(220);
    row.name->setAccessibleName(raw + QStringLiteral(" name"));
    // textEdited comes from typing and not from setText, so filling the field from code does not
    // write the name back.
    connect(row.name, &QLineEdit::textEdited, this, [this, category](const QString& text) {
        m_catalogue.editSettings([&](AppSettings& s) { setProductCategoryName(s, category, text); });
    });
    line->addWidget(row.name, 1);
    line->addStretch(1);
    m_rows.push_back(row);
    return holder;
}

void ProductsSection::showStored() {
    const AppSettings& settings = m_catalogue.settings();
    const std::vector<ProductCategory> order = settings.orderedProductCategories();
    // Rows made again bring their own parts; the parts of the rows that go go with them.
    std::vector<ProductTypeRow> shown = std::exchange(m_rows, {});
    // When show returns false no rows were made, so the controls set aside above are still on
    // screen and go back into m_rows.
    if (!m_typeRows.show(*m_rowsLayout, order)) m_rows = std::move(shown);
    for (ProductTypeRow& row : m_rows) {
        const QString raw = QString::fromLatin1(json::rawValue(row.category));
        showProductChecked(row.enabled, std::ranges::find(settings.enabledProductCategories, raw) !=
                                            settings.enabledProductCategories.end());
        const auto name = settings.productCategoryNames.find(raw);
        // A type without an entry gives an empty string, which lets the placeholder show the
        // default name.
        const QString stored = name == settings.productCategoryNames.end() ? QString() : name->second;
        // A blank field stands for no name: blanks being typed before a name stay in the field.
        const bool blank = platform::trimSpacesAndTabs(row.name->text()).isEmpty();
        // With nothing stored and two spaces in the field, the spaces stay; with nothing stored
        // and "Prints" in the field, or with a name stored, showText gets the stored text.
        if (!(stored.isEmpty() && blank)) showText(row.name, stored);
    }
    // The settings list the hidden layouts, the reverse of the enabled types above, so a layout
    // whose key is not listed shows as on.
    for (const BuiltInLayoutSwitch& layout : m_layouts)
        showProductChecked(layout.box, std::ranges::find(settings.hiddenDefaultLayouts, layout.key) ==
                                           settings.hiddenDefaultLayouts.end());
}

}  // namespace corvane::settings
