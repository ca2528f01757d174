#pragma once
// The content of the "Payment methods" section of the General tab: the studio's list of payment method
// names that the cart offers when a payment is recorded. One editable row per name, by position, in the
// order of entry; a row's trash button removes its name at once; the add button appends "New method".
// Names are stored as typed (empty and repeated names too). A recorded payment keeps its own copy of the
// method, so nothing here changes a payment. Built by the page each time the section opens; main thread.

#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

struct SettingsPageContext;

/// Appends "New method" (a repeat is allowed).
void addPaymentMethod(AppSettings& settings);
/// Removes the name at `position`; the names after it move up. A position past the end changes nothing.
void removePaymentMethod(AppSettings& settings, qsizetype position);
/// Stores `name` at `position`; a position past the end (a row removed while it was edited) changes nothing.
void renamePaymentMethod(AppSettings& settings, qsizetype position, const QString& name);

/// The section's content as the page builds it.
QWidget* paymentsSection(SettingsPageContext& context);

class PaymentMethodsSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section.
    explicit PaymentMethodsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    QLineEdit* nameField(qsizetype position) const { return m_rows.at(position).name; }
    ui::Button* removeButton(qsizetype position) const { return m_rows.at(position).remove; }
    ui::Button* addButton() const { return m_add; }

private:
    struct Row {
        QWidget* holder;
        QLineEdit* name;
        ui::Button* remove;
    };
    Row makeRow(qsizetype position);
    /// One row per stored name, each showing the name at its position.
    void showMethods();

    store::StudioCatalogue& m_catalogue;
    QVBoxLayout* m_rowsLayout;
    std::vector<Row> m_rows;
    ui::Button* m_add;
};

}  // namespace corvane::settings
