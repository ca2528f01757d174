#pragma once
// The content of the "Products you sell" section, first on the Products & Pricing tab: which product types
// the Buy designer offers, in which order and under which names (one row per type in the shown order: up and
// down arrows, a switch, the type's symbol, a name field whose placeholder is the default name), and which
// built-in grid layouts it offers for framed collages, framed clusters and wall art. At least one type
// stays on; the order is always stored as the full list of seven types. Every change is one settings
// assignment. Built by the page each time the section opens; main thread.

#include "model/ProductCategory.h"
#include "settings/kit/RowList.h"

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

struct SettingsPageContext;

/// One product type's row.
struct ProductTypeRow {
    ProductCategory category;
    ui::Button* up = nullptr;
    ui::Button* down = nullptr;
    QCheckBox* enabled = nullptr;
    QLineEdit* name = nullptr;
};

/// One switch of the built-in layouts: its key and the box.
struct BuiltInLayoutSwitch {
    QString key;
    QCheckBox* box = nullptr;
};

class ProductsSection : public QWidget {
    Q_OBJECT
public:
    explicit ProductsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    /// The rows in the shown order.
    const std::vector<ProductTypeRow>& rows() const { return m_rows; }
    const std::vector<BuiltInLayoutSwitch>& layoutSwitches() const { return m_layouts; }

private:
    void showStored();
    /// The row of `category`, the `index`-th of the order being shown.
    QWidget* typeRow(ProductCategory category, std::size_t index);
    QWidget* layoutsColumn(const QString& title, const QString& prefix, bool clusters);

    store::StudioCatalogue& m_catalogue;
    QVBoxLayout* m_rowsLayout;
    std::vector<ProductTypeRow> m_rows;
    KeyedRows<ProductCategory> m_typeRows;
    std::vector<BuiltInLayoutSwitch> m_layouts;
};

/// The section's content as the page builds it.
QWidget* productsSection(SettingsPageContext& context);

}  // namespace corvane::settings
