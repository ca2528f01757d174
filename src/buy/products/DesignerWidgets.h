#pragma once
// The shared controls of the product designers: the caption above a control, the pickers over the rows of
// DesignerRows.h, the wording field with its captioned block, and the reader that reports a bottom row's
// width. Main thread; each widget is owned by its parent or layout.

#include "buy/products/DesignerRows.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace corvane::buy::products {

/// The panels' caption above a control: subheadline, semibold, secondary colour.
QLabel* makeCaption(const QString& text, QWidget* parent = nullptr);

/// A picker whose selection is a text (option entries, payment methods). Shows no label of its own.
class TextPicker : public QComboBox {
    Q_OBJECT
public:
    explicit TextPicker(QWidget* parent = nullptr);
    /// Replaces the rows (kept as they are when equal, so an open list is not disturbed).
    void setRows(const std::vector<TextRow>& rows);
    /// Shows the row of `value`; no row when none has it.
    void setSelection(const QString& value);
    /// The selected row's value; the empty text with no row selected.
    QString selection() const;
    /// Makes the picker show and write `binding`: the selection is read now and on refresh(), and a pick
    /// writes the row's value.
    void bind(TextBinding binding);
    /// Shows the bound value again (after the state changed elsewhere).
    void refresh();

Q_SIGNALS:
    /// The user picked the row of `value`.
    void picked(const QString& value);

private:
    std::vector<TextRow> m_rows;
    TextBinding m_binding;
};

/// A picker whose selection is an optional identifier (types, sizes, named records). No label of its own.
class IdPicker : public QComboBox {
    Q_OBJECT
public:
    explicit IdPicker(QWidget* parent = nullptr);
    void setRows(const std::vector<IdRow>& rows);
    void setSelection(const std::optional<QUuid>& value);
    std::optional<QUuid> selection() const;

Q_SIGNALS:
    void picked(const std::optional<QUuid>& value);

private:
    std::vector<IdRow> m_rows;
};

/// The single-line text entry of a wording field: rounded border, at most 260 points wide (narrower when its
/// card is), prompt "Required" or "Optional"; every keystroke writes the whole text through the binding.
class WordingField : public QLineEdit {
    Q_OBJECT
public:
    WordingField(const AlbumTextField& field, TextBinding binding, QWidget* parent = nullptr);
    /// Shows the bound text again when it changed elsewhere (the cursor stays when it did not).
    void refresh();

private:
    TextBinding m_binding;
};

/// The wording field's entry for `field`, bound through textBinding(field.id, get, set).
WordingField* wordingFieldRow(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent = nullptr);

/// The captioned wording field: the field's title (with " *" when required) in the caption style, and 6 points
/// below it the field's entry. `entry`, when given, receives the entry so that the caller can refresh it.
QWidget* wordingFieldBlock(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent = nullptr,
                           WordingField** entry = nullptr);

/// Reports the width of `row` to `setWidth`: once when the row is first shown, then each time it changes.
/// The reader lives as long as the row.
void readRowWidth(QWidget& row, std::function<void(double width)> setWidth);

}  // namespace corvane::buy::products
