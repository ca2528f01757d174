#pragma once
// The "Print boxes" section's pane: the studio's print-box types (the settings' printBoxTypes), picked from a
// chip strip and edited below it: name, sizes with prices, the box's own logo with its place on the lid,
// priced options, the writing the client can request and where it sits on the lid, and the box colours. A
// new type is "New box"; deleting the default type hands the default to the first remaining one; removing
// the default colour leaves the default naming no colour (readers then take the first colour). Every edit
// is one settings assignment; the page saves. Built by the page each time the section opens; main thread.

#include "settings/catalogue/CatalogueTypePane.h"
#include "settings/catalogue/PrintBoxLogoSections.h"

namespace corvane::platform {
class FileChooser;
}

namespace corvane::settings {

struct SettingsPageContext;

/// The detail of one print-box type.
class PrintBoxTypeDetail : public QWidget {
    Q_OBJECT
public:
    PrintBoxTypeDetail(store::StudioCatalogue& catalogue, platform::FileChooser& files, const QUuid& id,
                       ColourSelection& colours, std::function<void(const QUuid&)> onDelete, QWidget* parent = nullptr);

    TypeNameRow* nameRow() const { return m_name; }
    TypeSizeList* sizes() const { return m_sizes; }
    PrintBoxLogoSection* logo() const { return m_logo; }
    OptionGroupListEditor* options() const { return m_options; }
    TextFieldListEditor* textFields() const { return m_fields; }
    PrintBoxWritingSection* writing() const { return m_writing; }
    ColourListEditor* colours() const { return m_colours; }

private:
    void showStored();

    TypeRef<PrintBoxType> m_type;
    TypeNameRow* m_name;
    TypeSizeList* m_sizes;
    PrintBoxLogoSection* m_logo;
    OptionGroupListEditor* m_options;
    TextFieldListEditor* m_fields;
    PrintBoxWritingSection* m_writing;
    ColourListEditor* m_colours;
};

class PrintBoxSettingsBody : public CatalogueTypePane {
    Q_OBJECT
public:
    PrintBoxSettingsBody(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    /// The "Delete" button's action: nothing with fewer than two types. The type's logo file stays.
    void deletePrintBoxType(const QUuid& id);
    PrintBoxTypeDetail* boxDetail() const { return static_cast<PrintBoxTypeDetail*>(detail()); }

protected:
    std::vector<TypeChipInfo> chipInfos() const override;
    std::optional<std::size_t> selectedIndex() const override;
    QUuid appendType() override;
    QWidget* makeDetail(const QUuid& id) override;

private:
    platform::FileChooser& m_files;
};

/// The section's content as the page builds it.
QWidget* printBoxSection(SettingsPageContext& context);

}  // namespace corvane::settings
