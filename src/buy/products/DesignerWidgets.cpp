/*
 * Provides the designers' captions, pickers, wording entries and row-width reader. A user's pick
 * or keystroke is written through the control's binding or sent as a signal, while values set by
 * the program are shown without being written back. The pickers keep their rows beside the combo
 * box's items, in the same order, and translate the current index into a row's value.
 */
#include "buy/products/DesignerWidgets.h"

#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy::products {
namespace {

/// Tells its row's width to a callback on the first show and on every change of width afterwards.
class RowWidthReader : public QObject {
public:
    RowWidthReader(QWidget& row, std::function<void(double)> setWidth)
        : QObject(&row), m_row(row), m_setWidth(std::move(setWidth)) {
        row.installEventFilter(this);
        // A row that is already visible sends no show event of its own, so its width is told now,
        // from within the constructor.
        if (row.isVisible()) report();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_row && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) report();
        // The event is only observed; returning true would keep it from the row.
        return false;
    }

private:
    void report() {
        // A hidden row's width is not yet told; the show event brings it later.
        if (!m_row.isVisible()) return;
        const int width = m_row.width();
        if (width == m_reported) return;
        // Stored before the callback runs, so that a resize event caused by the callback at the
        // same width ends at the test above. The start value of -1 lets even a width of 0 be
        // reported.
        m_reported = width;
        m_setWidth(double(width));
    }

    QWidget& m_row;
    std::function<void(double)> m_setWidth;
    int m_reported = -1;
};

}  // namespace

QLabel* makeCaption(const QString& text, QWidget* parent) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold), ui::colors::secondaryLabel(),
                         parent);
}

// ---- text picker ---------------------------------------------------------------------------------------

TextPicker::TextPicker(QWidget* parent) : QComboBox(parent) {
    // Qt sends activated for a user's choice, also when the same row is chosen again, but not for
    // setCurrentIndex().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || std::size_t(index) >= m_rows.size()) return;
        // The value is copied because the binding's setter may lead to setRows(), which replaces
        // the rows. The state is written before listeners hear of the pick.
        const QString value = m_rows[std::size_t(index)].value;
        if (m_binding.set) m_binding.set(value);
        Q_EMIT picked(value);
    });
}

void TextPicker::setRows(const std::vector<TextRow>& rows) {
    if (rows == m_rows) return;
    // The selection is read before the rows change, as selection() looks the index up in m_rows.
    const QString selected = selection();
    // An empty text is also the value of the dash row, so the index alone tells whether a row was
    // selected.
    const bool hadSelection = currentIndex() >= 0;
    m_rows = rows;
    QSignalBlocker block(this);
    clear();
    for (const TextRow& row : m_rows) addItem(row.label);
    // Qt selects the first item added to an empty combo box. With no earlier selection, that has
    // to be undone.
    if (hadSelection)
        setSelection(selected);
    else
        setCurrentIndex(-1);
}

void TextPicker::setSelection(const QString& value) {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const TextRow& r) { return r.value == value; });
    QSignalBlocker block(this);
    // Of rows with equal values the first is shown; an unknown value clears the selection.
    setCurrentIndex(found == m_rows.end() ? -1 : int(found - m_rows.begin()));
}

QString TextPicker::selection() const {
    const int index = currentIndex();
    return index >= 0 && std::size_t(index) < m_rows.size() ? m_rows[std::size_t(index)].value : QString();
}

void TextPicker::bind(TextBinding binding) {
    m_binding = std::move(binding);
    refresh();
}

void TextPicker::refresh() {
    // Without a getter, the present selection stays.
    if (m_binding.get) setSelection(m_binding.get());
}

// ---- identifier picker ---------------------------------------------------------------------------------

IdPicker::IdPicker(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || std::size_t(index) >= m_rows.size()) return;
        Q_EMIT picked(m_rows[std::size_t(index)].value);
    });
}

void IdPicker::setRows(const std::vector<IdRow>& rows) {
    if (rows == m_rows) return;
    const auto selected = selection();
    m_rows = rows;
    QSignalBlocker block(this);
    clear();
    for (const IdRow& row : m_rows) addItem(row.label);
    // The old value is looked up among the new rows; if it is gone, no row is selected. No
    // selection reads as an empty optional, so it would match a row whose value is empty.
    setSelection(selected);
}

void IdPicker::setSelection(const std::optional<QUuid>& value) {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const IdRow& r) { return r.value == value; });
    QSignalBlocker block(this);
    setCurrentIndex(found == m_rows.end() ? -1 : int(found - m_rows.begin()));
}

std::optional<QUuid> IdPicker::selection() const {
    const int index = currentIndex();
    if (index < 0 || std::size_t(index) >= m_rows.size()) return std::nullopt;
    return m_rows[std::size_t(index)].value;
}

// ---- wording -------------------------------------------------------------------------------------------

WordingField::WordingField(const AlbumTextField& field, TextBinding binding, QWidget* parent)
    : QLineEdit(parent), m_binding(std::move(binding)) {
    setMaximumWidth(260);
    setPlaceholderText(field.required ? QStringLiteral("Required") : QStringLiteral("Optional"));
    refresh();
    // textEdited comes from the user's typing and not from setText(), so refresh() does not write
    // the text back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_binding.set) m_binding.set(text);
    });
}

void WordingField::refresh() {
    if (!m_binding.get) return;
    const QString bound = m_binding.get();
    // setText() moves the cursor to the end, which would disturb typing in the middle of the text.
    if (bound != text()) setText(bound);
}

WordingField* wordingFieldRow(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent) {
    return new WordingField(field, textBinding(field.id, std::move(get), std::move(set)), parent);
}

QWidget* wordingFieldBlock(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent,
                           WordingField** entry) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeCaption(field.required ? field.title + QStringLiteral(" *") : field.title, block));
    auto* field_ = wordingFieldRow(field, std::move(get), std::move(set), block);
    column->addWidget(field_);
    // The block owns the entry, so the pointer handed out is valid only while the block lives.
    if (entry) *entry = field_;
    return block;
}

void readRowWidth(QWidget& row, std::function<void(double width)> setWidth) {
    // The reader makes itself a child of the row, which deletes it.
    new RowWidthReader(row, std::move(setWidth));
}

}  // namespace corvane::buy::products
