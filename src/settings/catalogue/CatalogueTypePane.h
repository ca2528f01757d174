#pragma once
// The frame both catalogue panes share (albums, print boxes): the strip of type chips on top, then the
// empty-state text while there is no type, else the detail of the type picked (the first when none is
// picked or the picked one is gone). The detail is made again whenever the type shown changes, so it
// only ever edits one type; the pane keeps the picked type and the picked colour, which the colour lists
// of every detail share. Subclasses give the chips, the add and delete rules and the detail. Built by the
// settings page each time its section opens; main thread.

#include "settings/catalogue/ColourListEditor.h"
#include "settings/catalogue/TypeEditorParts.h"

#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

class CatalogueTypePane : public QWidget {
    Q_OBJECT
public:
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    /// What a chip's click does: picks the type; the colour selection stays.
    void select(const QUuid& id);
    ColourSelection& colourSelection() { return m_colourSelection; }

    TypeChipStrip* strip() const { return m_strip; }
    QLabel* emptyText() const { return m_empty; }
    /// The detail shown; null while there is no type.
    QWidget* detail() const { return m_detail; }
    /// The id of the type whose detail is shown.
    const std::optional<QUuid>& shownID() const { return m_shownID; }

protected:
    CatalogueTypePane(store::StudioCatalogue& catalogue, const QString& symbol, const QString& addTitle,
                      const QString& emptyText, QWidget* parent);
    /// The chips of the pane's list, in order, and the index the selection rule picks.
    virtual std::vector<TypeChipInfo> chipInfos() const = 0;
    virtual std::optional<std::size_t> selectedIndex() const = 0;
    /// The add chip's action; returns the new type's id.
    virtual QUuid appendType() = 0;
    virtual QWidget* makeDetail(const QUuid& id) = 0;
    /// Shows the strip and the detail of the type the selection rule picks; call once built.
    void refresh();
    void setSelectedID(std::optional<QUuid> id);

    store::StudioCatalogue& m_catalogue;

private:
    std::optional<QUuid> m_selectedID;
    ColourSelection m_colourSelection;
    TypeChipStrip* m_strip;
    QLabel* m_empty;
    QVBoxLayout* m_column;
    QWidget* m_detail = nullptr;
    std::optional<QUuid> m_shownID;
};

/// The chips of a type list.
template <class Type>
std::vector<TypeChipInfo> typeChips(const std::vector<Type>& types) {
    std::vector<TypeChipInfo> chips;
    for (const Type& type : types) chips.push_back({type.id, type.name, type.isDefault});
    return chips;
}

}  // namespace corvane::settings
