#pragma once
// The lower part of the album and print-box options cards: after a half-opacity divider, a row of option-group
// pickers ("—" and the group's entries, at least 130 points wide) under the groups' titles; after another, one
// captioned wording field per text field of the type. Each part is there only when the type has groups or
// fields. The controls are built again only when the type's groups or fields change, so typing keeps its field.
// Main thread; owned by its panel.

#include "buy/controls/DesignerRows.h"
#include "buy/controls/ProductBindings.h"
#include "model/AlbumType.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace corvane::buy {

class TextPicker;
class WordingField;
class OptionsAndWording : public QWidget {
    Q_OBJECT
public:
    /// The binding of one option group's choice, by the group's identifier.
    using OptionBinding = std::function<TextBinding(const QUuid& groupID)>;

    OptionsAndWording(OptionBinding options, KeyedTextAccess wording, QWidget* parent = nullptr);

    /// Shows `groups` and `fields` (rebuilt when they differ from the last) and their current values.
    void showFor(const std::vector<AlbumOptionGroup>& groups, const std::vector<AlbumTextField>& fields);

    const std::vector<TextPicker*>& optionPickers() const { return m_pickers; }
    const std::vector<WordingField*>& wordingFields() const { return m_fields; }

private:
    void rebuild();

    OptionBinding m_options;
    KeyedTextAccess m_wording;
    QVBoxLayout* m_layout;
    QWidget* m_box = nullptr;
    std::vector<TextPicker*> m_pickers;
    std::vector<WordingField*> m_fields;
    bool m_built = false;
    std::vector<AlbumOptionGroup> m_groups;
    std::vector<AlbumTextField> m_textFields;
};

}  // namespace corvane::buy
