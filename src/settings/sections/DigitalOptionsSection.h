#pragma once
// The content of the "Digital File options" section of the Products & Pricing tab: the digital products the
// Buy designer's digital screen offers. One row per option in stored order (on, name, "Per photo", price,
// the currency code, delete), dimmed while the option is off; then "Add digital option" and a caption on
// per-photo options. An option turned off keeps all its values. Built by the page each time the section
// opens; main thread.

#include "model/DigitalOption.h"
#include "settings/kit/ListSection.h"

class QCheckBox;
class QGraphicsOpacityEffect;
class QLineEdit;

namespace corvane::settings {

struct SettingsPageContext;
class NumberField;

/// What "Add digital option" appends: a new id, "New digital", not per photo, price 0, on.
DigitalOption newDigitalOption();

class DigitalOptionRow : public ListRow {
    Q_OBJECT
public:
    DigitalOptionRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    QCheckBox* enabledBox() const { return m_enabled; }
    QLineEdit* nameField() const { return m_name; }
    QCheckBox* perPhotoBox() const { return m_perPhoto; }
    NumberField* priceField() const { return m_price; }
    ui::Button* deleteButton() const { return m_delete; }
    /// 1 while the option is on, 0.5 while it is off.
    qreal opacity() const;

private:
    void edit(const std::function<void(DigitalOption&)>& change);

    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    QGraphicsOpacityEffect* m_dim;
    QCheckBox* m_enabled;
    QLineEdit* m_name;
    QCheckBox* m_perPhoto;
    NumberField* m_price;
    ui::Button* m_delete;
};

class DigitalOptionsSection : public RecordListSection<DigitalOption, DigitalOptionRow> {
    Q_OBJECT
public:
    explicit DigitalOptionsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);
};

/// The section's content as the page builds it.
QWidget* digitalSection(SettingsPageContext& context);

}  // namespace corvane::settings
