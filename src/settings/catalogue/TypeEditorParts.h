#pragma once
// The pieces the album-type and print-box-type panes share: the strip of type chips with its dashed add
// chip, the section heading, the name row with its delete button, and the editors of a type's sizes,
// priced option groups and client text fields. Each list editor works on one list of the selected type
// through a ListAccess, makes its rows again only when the list's ids change, and otherwise lets each row
// show the stored values without disturbing a field being typed in. Every edit is one settings assignment.
// Built by the panes; main thread.

#include "model/AlbumType.h"
#include "settings/catalogue/TypeAccess.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/RowList.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

class OptionGroupEditor;
class ValueField;

/// The accent of the catalogue panes' chips: sRGB 0.93 / 0.49 / 0.36.
QColor catalogueCoral();
/// `colour` with its opacity set to `alpha` (0 to 1), whatever it was.
QColor withAlpha(QColor colour, double alpha);

/// What one chip of the strip shows.
struct TypeChipInfo {
    QUuid id;
    QString name;
    bool isDefault = false;
    bool operator==(const TypeChipInfo&) const = default;
};

/// One type's chip: the pane's symbol, the name (or "Untitled"), a "Default" badge; coral while selected.
class TypeChip : public QAbstractButton {
    Q_OBJECT
public:
    TypeChip(const QString& symbol, TypeChipInfo info, QWidget* parent = nullptr);
    const TypeChipInfo& info() const { return m_info; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    TypeChipInfo m_info;
    bool m_selected = false;
};

/// The add chip: the pane's add title after "plus", in a dashed outline.
class AddTypeChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddTypeChip(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The strip of type chips over one list, then the add chip, scrolling sideways without scroll bars.
class TypeChipStrip : public QWidget {
    Q_OBJECT
public:
    TypeChipStrip(const QString& symbol, const QString& addTitle, QWidget* parent = nullptr);
    /// Shows `chips` with the one at `selected` highlighted (the chips are made again only when they differ).
    void showChips(const std::vector<TypeChipInfo>& chips, std::optional<std::size_t> selected);
    const std::vector<TypeChip*>& chips() const { return m_chips; }
    AddTypeChip* addChip() const { return m_add; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(const QUuid& id);
    void addRequested();

private:
    QString m_symbol;
    QScrollArea* m_scroll;
    QHBoxLayout* m_row;
    std::vector<TypeChip*> m_chips;
    std::vector<TypeChipInfo> m_shown;
    AddTypeChip* m_add;
};

/// Adds a section of the detail to `column`: a divider 12 points down, then `title` (title-3, semibold).
QLabel* addSectionHeading(QVBoxLayout* column, const QString& title);

/// The type's name field (the pane's prompt) and, with two or more types, "Delete".
class TypeNameRow : public QWidget {
    Q_OBJECT
public:
    TypeNameRow(const QString& prompt, std::function<void(const QString&)> rename, std::function<void()> onDelete,
                QWidget* parent = nullptr);
    void showStored(const QString& name, bool canDelete);
    QLineEdit* nameField() const { return m_name; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    QLineEdit* m_name;
    ui::Button* m_delete;
};

/// One size: width × height "in", its price, and the trash button.
class TypeSizeRow : public ListRow {
    Q_OBJECT
public:
    TypeSizeRow(store::StudioCatalogue& catalogue, ListAccess<AlbumSize> sizes, const QUuid& id,
                QWidget* parent = nullptr);
    void showStored() override;
    ValueField* widthField() const { return m_width; }
    ValueField* heightField() const { return m_height; }
    ValueField* priceField() const { return m_price; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    ValueField* m_width;
    ValueField* m_height;
    ValueField* m_price;
    ui::Button* m_delete;
};

/// The sizes of a type, "Add size" (8 inches wide, the pane's height) and the caption on prices.
class TypeSizeList : public QWidget {
    Q_OBJECT
public:
    TypeSizeList(store::StudioCatalogue& catalogue, ListAccess<AlbumSize> sizes, double newHeightInches,
                 QWidget* parent = nullptr);
    RowList& rows() const { return *m_rows; }
    TypeSizeRow* row(std::size_t index) const { return static_cast<TypeSizeRow*>(m_rows->rows().at(index)); }
    ui::Button* addButton() const { return m_add; }

private:
    RowList* m_rows;
    ui::Button* m_add;
};

/// One option group of a type in its card.
class OptionGroupRow : public ListRow {
    Q_OBJECT
public:
    OptionGroupRow(store::StudioCatalogue& catalogue, ListAccess<AlbumOptionGroup> groups, const QUuid& id,
                   QWidget* parent = nullptr);
    void showStored() override {}
    OptionGroupEditor* editor() const { return m_editor; }

private:
    OptionGroupEditor* m_editor;
};

/// The priced option groups of a type and "Add option".
class OptionGroupListEditor : public QWidget {
    Q_OBJECT
public:
    OptionGroupListEditor(store::StudioCatalogue& catalogue, ListAccess<AlbumOptionGroup> groups,
                          QWidget* parent = nullptr);
    RowList& rows() const { return *m_rows; }
    OptionGroupRow* row(std::size_t index) const { return static_cast<OptionGroupRow*>(m_rows->rows().at(index)); }
    ui::Button* addButton() const { return m_add; }

private:
    RowList* m_rows;
    ui::Button* m_add;
};

/// One client text field: its title, "Required" and the trash button.
class TextFieldRow : public ListRow {
    Q_OBJECT
public:
    TextFieldRow(ListAccess<AlbumTextField> fields, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;
    QLineEdit* titleField() const { return m_title; }
    QAbstractButton* requiredBox() const { return m_required; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    ListAccess<AlbumTextField> m_fields;
    QUuid m_id;
    QLineEdit* m_title;
    QAbstractButton* m_required;
    ui::Button* m_delete;
};

/// The client text fields of a type and "Add text field".
class TextFieldListEditor : public QWidget {
    Q_OBJECT
public:
    TextFieldListEditor(store::StudioCatalogue& catalogue, ListAccess<AlbumTextField> fields,
                        QWidget* parent = nullptr);
    RowList& rows() const { return *m_rows; }
    TextFieldRow* row(std::size_t index) const { return static_cast<TextFieldRow*>(m_rows->rows().at(index)); }
    ui::Button* addButton() const { return m_add; }

private:
    RowList* m_rows;
    ui::Button* m_add;
};

/// The ids of a list reached through `access`, in order (none once the type is gone).
template <class T>
std::vector<QUuid> listIds(const ListAccess<T>& access) {
    std::vector<QUuid> ids;
    if (const auto* list = access.read())
        for (const T& item : *list) ids.push_back(item.id);
    return ids;
}

}  // namespace corvane::settings
