#pragma once
// The content of the "Frame options" section of the Products & Pricing tab: the option groups every framed
// product offers in the Buy screen (a dropdown of entries, each with an optional price, such as glass,
// finish or fixings), each in an option-group card, then "Add option"; and, under the heading "Information
// to collect (free text)", the texts the Buy screen asks for on a framed product (a title and a "Required"
// box per field), then "Add text field". New groups and fields go at the end; nothing is sorted. Every edit
// is one settings assignment. Built by the page each time the section opens; main thread.

#include "model/AlbumType.h"
#include "settings/kit/ListSection.h"

class QCheckBox;

namespace corvane::settings {

class OptionGroupEditor;
struct SettingsPageContext;

/// One option group of the framed options in its card; the card follows the settings itself.
class FramedOptionGroupRow : public ListRow {
    Q_OBJECT
public:
    FramedOptionGroupRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override {}
    OptionGroupEditor* editor() const { return m_editor; }

private:
    OptionGroupEditor* m_editor;
};

/// One text field: its title (no placeholder but "Field title"), "Required" and delete.
class FramedTextFieldRow : public ListRow {
    Q_OBJECT
public:
    FramedTextFieldRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    QLineEdit* titleField() const { return m_title; }
    QCheckBox* requiredBox() const { return m_required; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    QLineEdit* m_title;
    QCheckBox* m_required;
    ui::Button* m_delete;
};

using FramedOptionGroupList = RecordListSection<AlbumOptionGroup, FramedOptionGroupRow>;
using FramedTextFieldList = RecordListSection<AlbumTextField, FramedTextFieldRow>;

class FramedOptionsSection : public QWidget {
    Q_OBJECT
public:
    explicit FramedOptionsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    FramedOptionGroupList& groups() const { return *m_groups; }
    FramedTextFieldList& textFields() const { return *m_fields; }

private:
    FramedOptionGroupList* m_groups;
    FramedTextFieldList* m_fields;
};

/// The section's content as the page builds it.
QWidget* frameOptionsSection(SettingsPageContext& context);

}  // namespace corvane::settings
