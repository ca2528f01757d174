#pragma once
// The content of the "Tags" section of the Display & Presentation tab: the studio-wide tags that the Choose
// reviewer applies with a single key (a Folio's own tags are not shown). One row per tag in stored order
// (colour, name, key, delete), then "Add tag" and the hint about the reserved keys. Nothing typed is
// refused: names and keys may repeat or be empty. Deleting a tag leaves the photos that carry it alone.
// Built by the page each time the section opens; main thread.

#include "model/TagDef.h"
#include "settings/kit/ListSection.h"

class QLineEdit;

namespace corvane::ui {
class ColourWell;
}

namespace corvane::settings {

struct SettingsPageContext;

/// What "Add tag" appends: a new id, "New tag", no key, no colour of its own (shown blue).
TagDef newTag();
/// The key a text typed into the key field stores: its first character (grapheme) in lower case, or empty.
QString tagKeyFromText(const QString& text);

class TagRow : public ListRow {
    Q_OBJECT
public:
    TagRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    ui::ColourWell* colourWell() const { return m_colour; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* keyField() const { return m_key; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    void edit(const std::function<void(TagDef&)>& change);

    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    ui::ColourWell* m_colour;
    QLineEdit* m_name;
    QLineEdit* m_key;
    ui::Button* m_delete;
};

class TagsSection : public RecordListSection<TagDef, TagRow> {
    Q_OBJECT
public:
    explicit TagsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);
};

/// The section's content as the page builds it.
QWidget* tagsSection(SettingsPageContext& context);

}  // namespace corvane::settings
