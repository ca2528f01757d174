/*
 * Edits the list of mount colours and the three defaults that go with it. Each row holds only the
 * id of its colour, looks the record up again whenever it shows or changes something, and so keeps
 * no pointer into the settings. The section's own pickers write the settings directly, and the
 * pricing signal brings them back through showSettings, which rebuilds the colour picker from the
 * stored list. Programmatic updates run with signals blocked, so that showing a value is not taken
 * for an edit.
 */
#include "settings/sections/MountsSection.h"

#include "model/Colour.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// Names the list by pointer to member, so the shared find, edit and remove helpers work on the
// colours of whichever settings they are given.
constexpr RecordList<MountColour> mountColourList = &AppSettings::mountColours;

}  // namespace

QWidget* mountsSection(SettingsPageContext& context) { return new MountsSection(context.catalogue); }

MountColourRow::MountColourRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_well = new ui::ColourWell;
    m_well->setAccessibleName(QStringLiteral("Mount colour"));
    connect(m_well, &ui::ColourWell::colourPicked, this,
            [this](const QColor& colour) { edit([&](MountColour& m) { m.fillHex = hexColourString(colour); }); });
    m_name = textField(QStringLiteral("Name"),
                       [this](const QString& name) { edit([&](MountColour& m) { m.name = name; }); });
    m_keyline = new QCheckBox(QStringLiteral("Keyline"));
    m_keyline->setToolTip(QStringLiteral("Adds a thin white keyline at the opening"));
    // toggled is also sent when code changes the box, unlike clicked, which is why showStored
    // blocks this signal while it sets the stored state.
    connect(m_keyline, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](MountColour& m) { m.keylineHex = keylineFor(on); }); });
    m_delete = trashButton();
    // Removes by id, so the button still means the same colour after others before it have gone.
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, mountColourList, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_well);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_keyline);
    layout->addWidget(m_delete);
}

// The single way a row writes: the well, the name field and the keyline box each pass a change to
// one member, and the other members of the record stay as stored.
void MountColourRow::edit(const std::function<void(MountColour&)>& change) {
    editRecord<MountColour>(m_catalogue, mountColourList, m_id, change);
}

void MountColourRow::showStored() {
    const MountColour* colour = findRecord(m_catalogue.settings(), mountColourList, m_id);
    // The record may already be gone from the settings while its row still exists; the row then
    // keeps what it last showed.
    if (!colour) return;
    m_well->setColour(parseHexColour(colour->fillHex));
    showText(m_name, colour->name);
    const QSignalBlocker blocker(m_keyline);
    // The box shows only whether a keyline colour is stored, not which one.
    m_keyline->setChecked(colour->keylineHex.has_value());
}

MountsSection::MountsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_empty = helpText(QStringLiteral("Add mount-board colours selectable in the Buy designer."));
    column->addWidget(m_empty);

    m_defaultMount = new QComboBox;
    // "First in list" is added without data, so its value is null and clears the stored default.
    // Each other entry carries a colour id, which is stored as it is.
    connect(m_defaultMount, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_defaultMount->itemData(index);
        m_catalogue.editSettings([&](AppSettings& s) {
            s.defaultMountColourID = value.isNull() ? std::nullopt : std::optional(value.toUuid());
        });
    });
    m_style = new QComboBox;
    m_style->addItem(QStringLiteral("Single mount"), false);
    m_style->addItem(QStringLiteral("Double mount"), true);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        const bool doubled = m_style->itemData(index).toBool();
        m_catalogue.editSettings([&](AppSettings& s) { s.defaultDoubleMount = doubled; });
    });
    // This field is not among the widgets that showSettings hides, so the size can be set before
    // there is a colour.
    m_size = new NumberField(catalogue, &AppSettings::defaultMountInches, store::pricingSettings, QStringLiteral("3"),
                             QStringLiteral("in"));

    auto* form = new QWidget;
    SectionForm rows(form);
    // A braced list is evaluated from left to right, so the two rows are added in the order
    // written here. Labels are kept beside their pickers because hiding a picker alone would leave
    // its label standing.
    m_pickerRows = {rows.addRow(QStringLiteral("Default mount"), m_defaultMount), m_defaultMount,
                    rows.addRow(QStringLiteral("Default mount style"), m_style), m_style};
    rows.addRow(QStringLiteral("Default mount size"), m_size);
    column->addWidget(form);

    // Created without a parent; adding it to the column gives it one.
    m_colours = new MountColourList(catalogue, store::pricingSettings, mountColourList, newMountColour,
                                    {{}, {}, QStringLiteral("Add mount colour"), {}}, nullptr);
    column->addWidget(m_colours);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &MountsSection::showSettings);
    showSettings();
}

void MountsSection::showSettings() {
    const AppSettings& settings = m_catalogue.settings();
    const bool empty = settings.mountColours.empty();
    m_empty->setVisible(empty);
    for (QWidget* widget : m_pickerRows) widget->setVisible(!empty);

    // Clearing and refilling moves the current index several times, so the picker stays silent
    // until the stored choice is set again.
    const QSignalBlocker blocker(m_defaultMount);
    m_defaultMount->clear();
    // This entry must stay first: index 0 is what is selected below when no default is stored.
    // With two colours, they take indexes 1 and 2.
    m_defaultMount->addItem(QStringLiteral("First in list"));
    for (const MountColour& colour : settings.mountColours) m_defaultMount->addItem(colour.name, colour.id);
    // An id that names no colour any more matches no entry: nothing is shown chosen, and the id stays.
    m_defaultMount->setCurrentIndex(
        settings.defaultMountColourID ? m_defaultMount->findData(*settings.defaultMountColourID) : 0);
    const QSignalBlocker styleBlocker(m_style);
    // Relies on the order in which the constructor added the styles: single at 0, double at 1.
    m_style->setCurrentIndex(settings.defaultDoubleMount ? 1 : 0);
}

}  // namespace corvane::settings
