/*
 * Edits two lists in the settings, the option groups and the free-text fields of framed products,
 * each shown by a record list section with a row per record. A row keeps the id of its record and
 * not a pointer, and looks the record up for each read or change. Edits and deletions go through
 * the catalogue's record helpers, told by a list constant which list to work on.
 */
#include "settings/sections/FramedOptionsSection.h"

#include "settings/catalogue/CatalogueRules.h"
#include "settings/catalogue/OptionGroupEditor.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/Divider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// These pick the AppSettings member that the generic helpers work on. A row and the list section
// that holds it must use the same one, or the row's id would be looked up in the wrong list.
constexpr RecordList<AlbumOptionGroup> framedGroupList = &AppSettings::framedOptions;
constexpr RecordList<AlbumTextField> framedFieldList = &AppSettings::framedTextFields;

}  // namespace

QWidget* frameOptionsSection(SettingsPageContext& context) { return new FramedOptionsSection(context.catalogue); }

FramedOptionGroupRow::FramedOptionGroupRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent) {
    // The reader hands out a copy of the group, or nothing once the group is gone. The lambdas
    // outlive this constructor, so they capture the id by value; the catalogue is held by
    // reference and has to outlive the row.
    OptionGroupAccess access{[&catalogue, id]() -> std::optional<AlbumOptionGroup> {
                                 const AlbumOptionGroup* group = findRecord(catalogue.settings(), framedGroupList, id);
                                 return group ? std::optional(*group) : std::nullopt;
                             },
                             [&catalogue, id](const std::function<void(AlbumOptionGroup&)>& change) {
                                 editRecord<AlbumOptionGroup>(catalogue, framedGroupList, id, change);
                             }};
    m_editor = new OptionGroupEditor(catalogue, std::move(access),
                                     [&catalogue, id] { removeRecords(catalogue, framedGroupList, id); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
}

FramedTextFieldRow::FramedTextFieldRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_title = textField(QStringLiteral("Field title"), [this](const QString& title) {
        editRecord<AlbumTextField>(m_catalogue, framedFieldList, m_id, [&](AlbumTextField& f) { f.title = title; });
    });
    m_title->setMaximumWidth(220);
    m_required = new QCheckBox(QStringLiteral("Required"));
    // toggled also fires when code changes the box, which is why showStored blocks the signal.
    connect(m_required, &QCheckBox::toggled, this, [this](bool on) {
        editRecord<AlbumTextField>(m_catalogue, framedFieldList, m_id, [&](AlbumTextField& f) { f.required = on; });
    });
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, framedFieldList, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_title, 1);
    layout->addStretch(1);
    layout->addWidget(m_required);
    layout->addWidget(m_delete);
}

void FramedTextFieldRow::showStored() {
    const AlbumTextField* field = findRecord(m_catalogue.settings(), framedFieldList, m_id);
    // The record may have been removed while the row still exists; the row then keeps what it
    // shows.
    if (!field) return;
    showText(m_title, field->title);
    // Without the blocker, showing a stored value that differs from the box would come back
    // through toggled as a new edit of the settings.
    const QSignalBlocker blocker(m_required);
    m_required->setChecked(field->required);
}

FramedOptionsSection::FramedOptionsSection(store::StudioCatalogue& catalogue, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Both lists follow the pricing settings and differ in their list constant, the function that
    // makes a new record and their texts.
    m_groups = new FramedOptionGroupList(
        catalogue, store::pricingSettings, framedGroupList, newOptionGroup,
        {{},
         QStringLiteral("Dropdown options the client can choose (e.g. glass, finish, fixings)"),
         QStringLiteral("Add option"),
         {}},
        nullptr);
    m_groups->addButton()->setControlSize(ui::ControlSize::Small);
    column->addWidget(m_groups);
    column->addSpacing(6);
    column->addWidget(new ui::Divider);
    column->addSpacing(8);
    column->addWidget(subheading(QStringLiteral("Information to collect (free text)"), false));
    m_fields = new FramedTextFieldList(catalogue, store::pricingSettings, framedFieldList, newTextField,
                                       {{}, {}, QStringLiteral("Add text field"), {}}, nullptr);
    m_fields->addButton()->setControlSize(ui::ControlSize::Small);
    column->addWidget(m_fields);
}

}  // namespace corvane::settings
