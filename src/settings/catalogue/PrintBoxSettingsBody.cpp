/*
 * Lists the studio's print-box types as chips and builds an editor for the selected one.
 * CatalogueTypePane holds the selection, and the overrides here supply the chips, the selected
 * index, a new type and the detail widget. PrintBoxTypeDetail stacks the part editors in one
 * column, each working on the type through m_type, which finds it by id. Adding and deleting types
 * is done by the pane, so the detail hands its delete button's click back through a callback.
 */
#include "settings/catalogue/PrintBoxSettingsBody.h"

#include "settings/catalogue/TypeEditorRules.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"

#include <QVBoxLayout>

namespace corvane::settings {

// The pane is returned without a parent, so the caller has to place it in a widget or own it.
QWidget* printBoxSection(SettingsPageContext& context) {
    return new PrintBoxSettingsBody(context.catalogue, context.files);
}

PrintBoxTypeDetail::PrintBoxTypeDetail(store::StudioCatalogue& catalogue, platform::FileChooser& files, const QUuid& id,
                                       ColourSelection& colours, std::function<void(const QUuid&)> onDelete,
                                       QWidget* parent)
    : QWidget(parent), m_type(catalogue, &AppSettings::printBoxTypes, id) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_name = new TypeNameRow(
        QStringLiteral("Box name"),
        [this](const QString& name) { m_type.edit([&](PrintBoxType& t) { t.name = name; }); },
        [id, onDelete = std::move(onDelete)] { onDelete(id); });
    column->addWidget(m_name);

    addSectionHeading(column, QStringLiteral("What sizes do you sell?"));
    m_sizes = new TypeSizeList(catalogue, m_type.list(&PrintBoxType::sizes), 10);
    column->addWidget(m_sizes);
    addSectionHeading(column, QStringLiteral("Logo"));
    // Adds its own rows to the column while being constructed, so no addWidget follows, and this
    // line's place decides where the rows appear. The writing section below works the same way.
    m_logo = new PrintBoxLogoSection(catalogue, files, m_type, column, this);
    addSectionHeading(column, QStringLiteral("Add any options you offer"));
    m_options = new OptionGroupListEditor(catalogue, m_type.list(&PrintBoxType::options));
    column->addWidget(m_options);
    addSectionHeading(column, QStringLiteral("Add any writing the client can request"));
    m_fields = new TextFieldListEditor(catalogue, m_type.list(&PrintBoxType::textFields));
    column->addWidget(m_fields);
    addSectionHeading(column, QStringLiteral("Where the writing sits on the box"));
    m_writing = new PrintBoxWritingSection(catalogue, m_type, column, this);
    addSectionHeading(column, QStringLiteral("Box colours"));
    m_colours = new ColourListEditor(catalogue, m_type.colours(&PrintBoxType::colours, &PrintBoxType::defaultColourID),
                                     colours, DefaultOnRemove::keep);
    column->addWidget(m_colours);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PrintBoxTypeDetail::showStored);
    showStored();
}

void PrintBoxTypeDetail::showStored() {
    const PrintBoxType* type = m_type.read();
    if (!type) return;
    // The flag is true from two types up, the same limit deletePrintBoxType keeps. It depends on
    // the whole list, so adding or deleting another type must refresh this row too.
    m_name->showStored(type->name, m_type.catalogue().settings().printBoxTypes.size() >= 2);
}

PrintBoxSettingsBody::PrintBoxSettingsBody(store::StudioCatalogue& catalogue, platform::FileChooser& files,
                                           QWidget* parent)
    : CatalogueTypePane(catalogue, QStringLiteral("shippingbox"), QStringLiteral("Add print box"),
                        QStringLiteral("Add a print box to get started."), parent),
      m_files(files) {
    // Called here rather than in the base constructor: the overrides are reachable only once the
    // base is built, and makeDetail needs m_files.
    refresh();
}

std::vector<TypeChipInfo> PrintBoxSettingsBody::chipInfos() const {
    return typeChips(m_catalogue.settings().printBoxTypes);
}

std::optional<std::size_t> PrintBoxSettingsBody::selectedIndex() const {
    return selectedTypeIndex(m_catalogue.settings().printBoxTypes, selectedID());
}

QUuid PrintBoxSettingsBody::appendType() {
    // Made before the edit so that its id is known and can be returned.
    const PrintBoxType type = newPrintBoxType();
    m_catalogue.editSettings([&](AppSettings& s) { s.printBoxTypes.push_back(type); });
    return type.id;
}

void PrintBoxSettingsBody::deletePrintBoxType(const QUuid& id) {
    bool deleted = false;
    // Works on a copy: if deleteCatalogueType refuses, nothing is written and the selection stays.
    // Otherwise the shortened list and any new default go in as one assignment, and the selection
    // moves afterwards, when the stored list no longer has the type.
    AppSettings settings = m_catalogue.settings();
    const std::optional<QUuid> next = deleteCatalogueType(settings.printBoxTypes, id, deleted);
    if (!deleted) return;
    m_catalogue.setSettings(std::move(settings));
    setSelectedID(next);
}

QWidget* PrintBoxSettingsBody::makeDetail(const QUuid& id) {
    // The colour selection is passed by reference from the pane and the callback captures the
    // pane, so the pane must outlive the detail.
    return new PrintBoxTypeDetail(m_catalogue, m_files, id, colourSelection(),
                                  [this](const QUuid& type) { deletePrintBoxType(type); });
}

}  // namespace corvane::settings
