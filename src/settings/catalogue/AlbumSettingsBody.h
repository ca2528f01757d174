#pragma once
// The "Albums" section's pane: the studio's album types (the settings' albumTypes), picked from a chip
// strip and edited below it: name, sizes with prices, priced options, the information collected from the
// client, cover colours and whether a photo cover is allowed, spine and ribbon colours (each switchable
// off, which only hides the list), and the box that comes with the album. A new type is "New album";
// deleting the default type hands the default to the first remaining one; removing a list's default colour
// clears that default. Every edit is one settings assignment; the page saves. Built by the page each time
// the section opens; main thread.

#include "settings/catalogue/CatalogueTypePane.h"

class QCheckBox;

namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::settings {

struct SettingsPageContext;

/// The detail of one album type.
class AlbumTypeDetail : public QWidget {
    Q_OBJECT
public:
    AlbumTypeDetail(store::StudioCatalogue& catalogue, const QUuid& id, ColourSelection& colours,
                    std::function<void(const QUuid&)> onDelete, QWidget* parent = nullptr);

    TypeNameRow* nameRow() const { return m_name; }
    TypeSizeList* sizes() const { return m_sizes; }
    OptionGroupListEditor* options() const { return m_options; }
    TextFieldListEditor* textFields() const { return m_fields; }
    ColourListEditor* coverColours() const { return m_cover; }
    ColourListEditor* spineColours() const { return m_spine; }
    ColourListEditor* ribbonColours() const { return m_ribbon; }
    ColourListEditor* boxColours() const { return m_box; }
    QCheckBox* photoCoverToggle() const { return m_photoCover; }
    QCheckBox* spineToggle() const { return m_hasSpine; }
    QCheckBox* ribbonToggle() const { return m_hasRibbon; }
    ui::SegmentedControl* boxPicker() const { return m_boxMode; }
    QLabel* boxCaption() const { return m_boxCaption; }

private:
    void showStored();

    TypeRef<AlbumType> m_type;
    TypeNameRow* m_name;
    TypeSizeList* m_sizes;
    OptionGroupListEditor* m_options;
    TextFieldListEditor* m_fields;
    ColourListEditor* m_cover;
    QCheckBox* m_photoCover;
    QCheckBox* m_hasSpine;
    ColourListEditor* m_spine;
    QCheckBox* m_hasRibbon;
    ColourListEditor* m_ribbon;
    ui::SegmentedControl* m_boxMode;
    QLabel* m_boxCaption;
    ColourListEditor* m_box;
};

class AlbumSettingsBody : public CatalogueTypePane {
    Q_OBJECT
public:
    explicit AlbumSettingsBody(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    /// The "Delete" button's action: nothing with fewer than two types.
    void deleteType(const QUuid& id);
    AlbumTypeDetail* albumDetail() const { return static_cast<AlbumTypeDetail*>(detail()); }

protected:
    std::vector<TypeChipInfo> chipInfos() const override;
    std::optional<std::size_t> selectedIndex() const override;
    QUuid appendType() override;
    QWidget* makeDetail(const QUuid& id) override;
};

/// The section's content as the page builds it.
QWidget* albumSection(SettingsPageContext& context);

}  // namespace corvane::settings
