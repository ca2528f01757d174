#pragma once
// The content of the "Frame mount options" section of the Products & Pricing tab: the mount boards the Buy
// designer offers for framed products and three defaults for their mounts. While there are colours, the
// pickers "Default mount" ("First in list", then each colour by name) and "Default mount style" (single or
// double); always the "Default mount size" in inches, whatever the display unit; then one row per colour
// (colour well, name, "Keyline", delete) and "Add mount colour". Deleting a colour leaves the default that
// names it alone (the Buy designer then takes the first colour). Every edit is one settings assignment.
// Built by the page each time the section opens; main thread.

#include "model/MountColour.h"
#include "settings/kit/ListSection.h"

class QCheckBox;
class QComboBox;

namespace corvane::ui {
class ColourWell;
}

namespace corvane::settings {

class NumberField;
struct SettingsPageContext;

/// One mount colour: its colour well, name, keyline box and delete button.
class MountColourRow : public ListRow {
    Q_OBJECT
public:
    MountColourRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    ui::ColourWell* well() const { return m_well; }
    QLineEdit* nameField() const { return m_name; }
    QCheckBox* keylineBox() const { return m_keyline; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    void edit(const std::function<void(MountColour&)>& change);

    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    ui::ColourWell* m_well;
    QLineEdit* m_name;
    QCheckBox* m_keyline;
    ui::Button* m_delete;
};

using MountColourList = RecordListSection<MountColour, MountColourRow>;

class MountsSection : public QWidget {
    Q_OBJECT
public:
    explicit MountsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    QLabel* emptyCaption() const { return m_empty; }
    QComboBox* defaultMountPicker() const { return m_defaultMount; }
    QComboBox* mountStylePicker() const { return m_style; }
    NumberField* sizeField() const { return m_size; }
    MountColourList& colours() const { return *m_colours; }

private:
    void showSettings();

    store::StudioCatalogue& m_catalogue;
    QLabel* m_empty;
    std::vector<QWidget*> m_pickerRows;  ///< the two pickers and their labels
    QComboBox* m_defaultMount;
    QComboBox* m_style;
    NumberField* m_size;
    MountColourList* m_colours;
};

/// The section's content as the page builds it.
QWidget* mountsSection(SettingsPageContext& context);

}  // namespace corvane::settings
