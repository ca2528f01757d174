/*
 * Builds the album pane and the editor of the one type selected in it. The editor's controls hold
 * no settings of their own: a change goes through the type reference into the catalogue, and the
 * catalogue's change signal brings the stored values back into the controls through showStored().
 * The pane supplies its base class with the chips, the selection, new types and the detail widget,
 * all worked out from the catalogue's current list of album types. Types are addressed by id, so a
 * detail does not depend on its type's position in that list.
 */
#include "settings/catalogue/AlbumSettingsBody.h"

#include "settings/catalogue/TypeEditorRules.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Divider.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// Tells the type reference which list of the settings to look the id up in.
constexpr auto kAlbumTypes = &AppSettings::albumTypes;

/// A divider, then `title` (title-3, semibold) with a switch at the far end: spine and ribbon.
QCheckBox* addToggleHeader(QVBoxLayout* column, const QString& title) {
    column->addSpacing(12);
    column->addWidget(new ui::Divider);
    column->addSpacing(6);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setFont(ui::textFont(ui::TextStyle::Title3, QFont::DemiBold));
    auto* toggle = new QCheckBox;
    toggle->setAccessibleName(title);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(toggle);
    column->addLayout(row);
    column->addSpacing(2);
    // The switch comes back unconnected and unchecked; the caller wires it to its own flag and
    // showStored() sets its state.
    return toggle;
}

QString boxCaptionText(AlbumBoxMode mode) {
    switch (mode) {
        case AlbumBoxMode::clear:
            return QStringLiteral("Clear acrylic lid; the box sides come in these colours:");
        case AlbumBoxMode::solid:
            return QStringLiteral("Box colours:");
        case AlbumBoxMode::none:
            // No box leaves the switch and yields an empty text; showStored() hides the caption in
            // that mode.
            break;
    }
    return {};
}

}  // namespace

// The widget is made without a parent, so the caller has to place or own it.
QWidget* albumSection(SettingsPageContext& context) { return new AlbumSettingsBody(context.catalogue); }

AlbumTypeDetail::AlbumTypeDetail(store::StudioCatalogue& catalogue, const QUuid& id, ColourSelection& colours,
                                 std::function<void(const QUuid&)> onDelete, QWidget* parent)
    : QWidget(parent), m_type(catalogue, kAlbumTypes, id) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The delete action keeps its own copies of the id and of the callback, since both parameters
    // are gone once the constructor returns.
    m_name = new TypeNameRow(
        QStringLiteral("Album name"),
        [this](const QString& name) { m_type.edit([&](AlbumType& t) { t.name = name; }); },
        [id, onDelete = std::move(onDelete)] { onDelete(id); });
    column->addWidget(m_name);

    addSectionHeading(column, QStringLiteral("What sizes do you sell?"));
    m_sizes = new TypeSizeList(catalogue, m_type.list(&AlbumType::sizes), 8);
    column->addWidget(m_sizes);
    addSectionHeading(column, QStringLiteral("Add any options you offer"));
    m_options = new OptionGroupListEditor(catalogue, m_type.list(&AlbumType::options));
    column->addWidget(m_options);
    addSectionHeading(column, QStringLiteral("Add any information you need to collect"));
    m_fields = new TextFieldListEditor(catalogue, m_type.list(&AlbumType::textFields));
    column->addWidget(m_fields);

    addSectionHeading(column, QStringLiteral("Cover colours"));
    // Each of the four colour editors gets its list paired with the matching default id, so the
    // two must be changed together here. All four share the one colour selection passed in.
    m_cover =
        new ColourListEditor(catalogue, m_type.colours(&AlbumType::coverColours, &AlbumType::defaultCoverColourID),
                             colours, DefaultOnRemove::clear);
    column->addWidget(m_cover);
    m_photoCover = new QCheckBox(QStringLiteral("Allow a photo cover (client picks an image)"));
    m_photoCover->setFont(ui::textFont(ui::TextStyle::Callout));
    connect(m_photoCover, &QCheckBox::toggled, this,
            [this](bool on) { m_type.edit([&](AlbumType& t) { t.allowPhotoCover = on; }); });
    column->addSpacing(4);
    column->addWidget(m_photoCover);

    m_hasSpine = addToggleHeader(column, QStringLiteral("Spine colours"));
    // The switch stores the flag and nothing else; the colour list below it appears or goes in
    // showStored(), once the catalogue reports the change.
    connect(m_hasSpine, &QCheckBox::toggled, this,
            [this](bool on) { m_type.edit([&](AlbumType& t) { t.hasSpine = on; }); });
    m_spine =
        new ColourListEditor(catalogue, m_type.colours(&AlbumType::spineColours, &AlbumType::defaultSpineColourID),
                             colours, DefaultOnRemove::clear);
    column->addWidget(m_spine);

    m_hasRibbon = addToggleHeader(column, QStringLiteral("Ribbon colours"));
    connect(m_hasRibbon, &QCheckBox::toggled, this,
            [this](bool on) { m_type.edit([&](AlbumType& t) { t.hasRibbon = on; }); });
    m_ribbon =
        new ColourListEditor(catalogue, m_type.colours(&AlbumType::ribbonColours, &AlbumType::defaultRibbonColourID),
                             colours, DefaultOnRemove::clear);
    column->addWidget(m_ribbon);

    addSectionHeading(column, QStringLiteral("What box comes with the album?"));
    m_boxMode =
        new ui::SegmentedControl({QStringLiteral("No box"), QStringLiteral("Solid box"), QStringLiteral("Clear box")});
    m_boxMode->setAccessibleName(QStringLiteral("Box"));
    connect(m_boxMode, &ui::SegmentedControl::activated, this, [this](int index) {
        // The order must match the segment labels above, and showStored() turns the stored mode
        // back into a segment by its numeric value, so the enum has to agree too. For example,
        // index 2 stores the clear box, which is shown again on the third segment only if that
        // mode's value is 2. An index outside 0 to 2 stores nothing.
        static constexpr AlbumBoxMode modes[] = {AlbumBoxMode::none, AlbumBoxMode::solid, AlbumBoxMode::clear};
        if (index >= 0 && index < 3) m_type.edit([&](AlbumType& t) { t.boxMode = modes[index]; });
    });
    column->addWidget(m_boxMode, 0, Qt::AlignLeft);
    m_boxCaption = helpText({});
    column->addSpacing(4);
    column->addWidget(m_boxCaption);
    m_box = new ColourListEditor(catalogue, m_type.colours(&AlbumType::boxColours, &AlbumType::defaultBoxColourID),
                                 colours, DefaultOnRemove::clear);
    column->addWidget(m_box);

    // Connected and called last, because showStored() uses every control made above; the direct
    // call fills them in for the first time.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &AlbumTypeDetail::showStored);
    showStored();
}

void AlbumTypeDetail::showStored() {
    const AlbumType* type = m_type.read();
    // The type may no longer be in the settings, for instance after its deletion; the controls
    // then keep what they show.
    if (!type) return;
    // The flag is true from two types up, in line with deleteType(), which does nothing with
    // fewer.
    m_name->showStored(type->name, m_type.catalogue().settings().albumTypes.size() >= 2);
    // setChecked() emits toggled when the state changes, which would run the edits connected in
    // the constructor while a stored value is merely being shown. The blockers hold until the
    // function returns.
    const QSignalBlocker photo(m_photoCover), spine(m_hasSpine), ribbon(m_hasRibbon);
    m_photoCover->setChecked(type->allowPhotoCover);
    m_hasSpine->setChecked(type->hasSpine);
    m_hasRibbon->setChecked(type->hasRibbon);
    // Switching a part off only hides its list; the colours and their default stay stored.
    m_spine->setVisible(type->hasSpine);
    m_ribbon->setVisible(type->hasRibbon);
    m_boxMode->setCurrentIndex(int(type->boxMode));
    m_boxCaption->setText(boxCaptionText(type->boxMode));
    m_boxCaption->setVisible(type->boxMode != AlbumBoxMode::none);
    m_box->setVisible(type->boxMode != AlbumBoxMode::none);
}

AlbumSettingsBody::AlbumSettingsBody(store::StudioCatalogue& catalogue, QWidget* parent)
    : CatalogueTypePane(catalogue, QStringLiteral("book.closed"), QStringLiteral("Add album type"),
                        QStringLiteral("Add an album type to get started."), parent) {
    // Called here and not left to the base constructor, during which virtual calls do not yet
    // reach this class's overrides.
    refresh();
}

std::vector<TypeChipInfo> AlbumSettingsBody::chipInfos() const { return typeChips(m_catalogue.settings().albumTypes); }

std::optional<std::size_t> AlbumSettingsBody::selectedIndex() const {
    return selectedTypeIndex(m_catalogue.settings().albumTypes, selectedID());
}

QUuid AlbumSettingsBody::appendType() {
    const AlbumType type = newAlbumType();
    // The new type goes to the end, so the existing ones keep their order; its id is returned so
    // that the caller can find it.
    m_catalogue.editSettings([&](AppSettings& s) { s.albumTypes.push_back(type); });
    return type.id;
}

void AlbumSettingsBody::deleteType(const QUuid& id) {
    bool deleted = false;
    std::optional<QUuid> next;
    // Works on a copy, so the removal and a default handed on reach the catalogue as one
    // assignment. When nothing was deleted the copy is dropped and neither the settings nor the
    // selection is touched.
    AppSettings settings = m_catalogue.settings();
    next = deleteCatalogueType(settings.albumTypes, id, deleted);
    if (!deleted) return;
    m_catalogue.setSettings(std::move(settings));
    // Selected after the settings are stored, so that the id is looked up in the list that no
    // longer holds the deleted type. It is empty when there is no type to select next.
    setSelectedID(next);
}

QWidget* AlbumSettingsBody::makeDetail(const QUuid& id) {
    // The callback holds this pane's pointer, so the detail must not outlive the pane.
    return new AlbumTypeDetail(m_catalogue, id, colourSelection(), [this](const QUuid& type) { deleteType(type); });
}

}  // namespace corvane::settings
