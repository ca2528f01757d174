/*
 * Supplies the shared parts of the product panels: card styles, captions, sliders, pickers and
 * bound text fields. ChoicePicker keeps its rows in step with the combo box indexes, and
 * TextPicker and IdPicker turn their own value types into its variants and back. Values travel two
 * ways: showValue(), setSelection() and refresh() put the state's values on screen without
 * reporting a choice, while a user's action goes out through a signal or a binding's setter.
 * Controls can therefore be refreshed after every change of the state without writing it again.
 */
#include "buy/controls/ProductControls.h"

#include "buy/state/BuyState.h"
#include "buy/state/ProductSettings.h"
#include "model/AppSettings.h"
#include "platform/Format.h"
#include "platform/ShownText.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/FlowLayout.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

/// Tells its row's width to a callback on the first show and on every change of width afterwards.
class RowWidthReader : public QObject {
public:
    // The row becomes the reader's parent and deletes it. A row that is already on screen may get
    // no further show event, so its width is reported from here.
    RowWidthReader(QWidget& row, std::function<void(double)> setWidth)
        : QObject(&row), m_row(row), m_setWidth(std::move(setWidth)) {
        row.installEventFilter(this);
        if (row.isVisible()) report();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_row && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) report();
        // False lets the row handle the event as usual; the reader only watches.
        return false;
    }

private:
    void report() {
        // Sizes given to a hidden row are passed over; the show event brings the width that
        // counts.
        if (!m_row.isVisible()) return;
        const int width = m_row.width();
        // A change of height alone ends here. The starting -1 matches no real width, so the first
        // report goes through.
        if (width == m_reported) return;
        // Remembered before the callback runs, so a layout pass it sets off is not reported again
        // unless the width differs.
        m_reported = width;
        m_setWidth(double(width));
    }

    QWidget& m_row;
    std::function<void(double)> m_setWidth;
    int m_reported = -1;
};

}  // namespace

void refreshOnDesignChanges(BuyState& state, QObject* owner, const std::function<void()>& refresh) {
    store::StudioCatalogue& catalogue = state.catalogue();
    // With the owner as context, the connection ends when the owner is destroyed, so the refresh
    // does not run on a dead panel.
    QObject::connect(&state, &BuyState::designChanged, owner, refresh);
    followProductSettings(catalogue, owner, refresh);
    QObject::connect(&catalogue, &store::StudioCatalogue::framesChanged, owner, refresh);
    QObject::connect(&catalogue, &store::StudioCatalogue::customLayoutsChanged, owner, refresh);
}

QString lengthCaption(const QString& word, double inches, const AppSettings& settings) {
    return word + QStringLiteral("  ") + settings.formatLength(inches);
}

ui::Button* makeSymbolButton(const QString& symbol, const QString& help, QWidget* parent, ui::ButtonStyle style) {
    auto* button = new ui::Button({}, style, ui::ControlSize::Regular, parent);
    button->setSymbol(symbol);
    button->setToolTip(help);
    return button;
}

void setActionLook(ui::Button& button, const QString& symbol) {
    button.setSymbol(symbol);
    button.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ui::Button* makeActionButton(const QString& text, const QString& symbol, ui::ButtonStyle style, QWidget* parent) {
    auto* button = new ui::Button(text, style, ui::ControlSize::Large, parent);
    setActionLook(*button, symbol);
    return button;
}

// ---- cards ---------------------------------------------------------------------------------------------

ui::CardStyle optionsCardStyle() {
    ui::CardStyle style;
    style.fill = ui::colors::controlBackground();
    style.border = ui::colors::withOpacity(ui::colors::accent(), 0.18);
    style.borderWidth = 1.5;
    style.cornerRadius = 18;
    style.shadow = ui::Shadow{QColor(0, 0, 0, 31), 9, QPointF(0, 4)};
    style.padding = 20;
    return style;
}

QMargins optionsCardMargins() {
    const ui::CardStyle style = optionsCardStyle();
    // The shadow takes up part of the widget too, so its margin is added to the padding on each
    // side: a shadow margin of 13 with the padding of 20 gives 33.
    const QMarginsF shadow = ui::shadowMargins(style.shadow);
    return QMargins(qRound(shadow.left() + style.padding), qRound(shadow.top() + style.padding),
                    qRound(shadow.right() + style.padding), qRound(shadow.bottom() + style.padding));
}

ui::CardStyle actionsCardStyle() {
    ui::CardStyle style;
    style.fill = ui::colors::withOpacity(ui::colors::accent(), 0.16);
    style.border = ui::colors::withOpacity(ui::colors::accent(), 0.45);
    style.borderWidth = 1.5;
    style.cornerRadius = 18;
    style.shadow = ui::Shadow{};
    style.padding = 16;
    return style;
}

// ---- captions ------------------------------------------------------------------------------------------

QLabel* makeCaption(const QString& text, QWidget* parent) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold), ui::colors::secondaryLabel(),
                         parent);
}

QVBoxLayout* captionedLayout(QWidget* box, const QString& caption, int spacing, Qt::Alignment captionAlignment) {
    // This installs the layout on the box, so the box must not have a layout yet.
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(makeCaption(caption, box), 0, captionAlignment);
    return column;
}

QWidget* captionedColumn(const QString& caption, QWidget* control, int spacing, QWidget* parent) {
    auto* column = new QWidget(parent);
    QVBoxLayout* layout = captionedLayout(column, caption, spacing, Qt::AlignLeft);
    layout->addWidget(control, 0, Qt::AlignLeft);
    // Takes up the spare height, so that caption and control stay together at the top when a
    // neighbouring column is taller.
    layout->addStretch();
    return column;
}

QLabel* makeSummaryCaption(const QString& text, QWidget* parent) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Caption2), ui::colors::secondaryLabel(), parent);
}

QLabel* addSummaryValue(QBoxLayout* column, const QString& caption, QWidget* parent) {
    column->addWidget(makeSummaryCaption(caption, parent));
    // Starts empty; the caller fills it through the returned pointer.
    QLabel* value = ui::makeLabel({}, ui::textFont(ui::TextStyle::Title3, QFont::Bold), ui::colors::label(), parent);
    column->addWidget(value);
    return value;
}

QWidget* fadedDivider(double opacity, QWidget* parent) {
    auto* divider = new ui::Divider(Qt::Horizontal, parent);
    auto* effect = new QGraphicsOpacityEffect(divider);
    effect->setOpacity(opacity);
    divider->setGraphicsEffect(effect);
    return divider;
}

PanelSection::PanelSection(const QString& title, int spacing, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* column = captionedLayout(this, title);
    auto* row = new ui::FlowLayout(spacing);
    row->setCentredRows(true);
    m_row = row;
    column->addLayout(m_row);
}

// ---- sliders and dimming -------------------------------------------------------------------------------

CaptionSlider::CaptionSlider(double minimum, double maximum, double step, int width, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_step(step) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_caption = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::label(), this);
    m_slider = new QSlider(Qt::Horizontal, this);
    // QSlider holds whole numbers, so it counts steps from the minimum: 0.5 to 2 in steps of 0.25
    // gives 0 to 6. Rounding matters because a quotient such as 0.3 / 0.1 falls just under 3. The
    // step must not be zero.
    m_slider->setRange(0, static_cast<int>(std::lround((maximum - minimum) / step)));
    m_slider->setFixedWidth(width);
    column->addWidget(m_caption);
    column->addWidget(m_slider);
    // Turns the step count back into a value: with a minimum of 0.5 and steps of 0.25, position 3
    // sends 1.25.
    connect(m_slider, &QSlider::valueChanged, this, [this](int steps) { Q_EMIT moved(m_minimum + steps * m_step); });
}

void CaptionSlider::showValue(double value, const QString& caption) {
    m_caption->setText(caption);
    // Without the block, showing a value would emit moved() as if the user had dragged the slider.
    const QSignalBlocker block(m_slider);
    // The slider goes to the nearest step and stays within its range, so value() can differ from
    // the value given: 1.3 with a minimum of 0.5 and steps of 0.25 is 3.2 steps, lands on 3 and
    // reads back as 1.25. A value that is not finite goes to the minimum, as it cannot be rounded
    // to a step.
    m_slider->setValue(std::isfinite(value) ? static_cast<int>(std::lround((value - m_minimum) / m_step)) : 0);
}

double CaptionSlider::value() const { return m_minimum + m_slider->value() * m_step; }

QString CaptionSlider::caption() const { return m_caption->text(); }

void CaptionSlider::setActive(bool active) { setDimmed(this, !active); }

void setDimmed(QWidget* widget, bool dimmed, double opacity) {
    widget->setEnabled(!dimmed);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!dimmed) {
        // Removing the effect also deletes it. This takes away an opacity effect set elsewhere
        // too, such as the one from fadedDivider().
        if (effect) widget->setGraphicsEffect(nullptr);
        return;
    }
    // A widget holds one graphics effect at a time, so an effect of another type is replaced here,
    // while an opacity effect is kept and only given the new opacity.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// ---- pickers -------------------------------------------------------------------------------------------

ChoicePicker::ChoicePicker(QWidget* parent) : QComboBox(parent) {
    // activated comes from a user's pick, even of the row already chosen, and from chooseValue();
    // setCurrentIndex() does not send it. Indexes without a row and dividers are dropped.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || std::size_t(index) >= m_rows.size() || m_rows[std::size_t(index)].divider) return;
        Q_EMIT pickedValue(m_rows[std::size_t(index)].value);
    });
    connect(this, &QComboBox::currentTextChanged, this, &ChoicePicker::followShownText);
}

void ChoicePicker::setChoiceRows(std::vector<Row> rows) {
    // Equal rows leave the list and the selection alone, which keeps repeated refreshes cheap.
    if (rows == m_rows) return;
    // Kept apart from the value, because an invalid variant can also be the value of a real row,
    // as with IdPicker's row without an identifier. Both are read before m_rows changes, since
    // selectedValue() looks the index up there.
    const bool hadSelection = currentIndex() >= 0;
    const QVariant selected = selectedValue();
    m_rows = std::move(rows);
    // Clearing and filling move the current index; the block keeps those passing states from
    // reaching listeners.
    const QSignalBlocker block(this);
    clear();
    // Each row, divider or not, takes exactly one place in the combo box, so index i is m_rows[i].
    // The lookups by index in this class depend on it.
    for (const Row& row : m_rows) {
        if (row.divider)
            insertSeparator(count());
        else
            addItem(row.label, row.value);
    }
    // The old value is looked up among the new rows and the selection is cleared if it has gone.
    // The other branch is needed because the first item added to an empty combo box becomes the
    // current one.
    if (hadSelection)
        selectValue(selected);
    else
        setCurrentIndex(-1);
}

// The first row with the value wins if several share it, and a value found in no row clears the
// selection.
void ChoicePicker::selectValue(const QVariant& value) {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return !row.divider && row.value == value; });
    const QSignalBlocker block(this);
    setCurrentIndex(found == m_rows.end() ? -1 : int(found - m_rows.begin()));
}

QVariant ChoicePicker::selectedValue() const {
    const int index = currentIndex();
    // No selection gives an invalid variant, the same answer as a row whose value is itself
    // invalid.
    if (index < 0 || std::size_t(index) >= m_rows.size() || m_rows[std::size_t(index)].divider) return {};
    return m_rows[std::size_t(index)].value;
}

bool ChoicePicker::chooseValue(const QVariant& value) {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return !row.divider && row.value == value; });
    if (found == m_rows.end()) return false;
    const int index = int(found - m_rows.begin());
    // Setting the index does not send activated, so it is emitted by hand below; this runs the
    // constructor's handler and the choice is reported like a user's pick. A value without a row
    // has already returned false with nothing changed.
    setCurrentIndex(index);
    Q_EMIT activated(index);
    return true;
}

void ChoicePicker::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the text is measured against the new layout.
    QComboBox::resizeEvent(event);
    followShownText();
}

void ChoicePicker::followShownText() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The tool tip carries the full text only when it is wider than the edit field: 140 in a field
    // of 120 gets one, 120 in 120 does not.
    const bool shortened = fontMetrics().horizontalAdvance(currentText()) > field.width();
    setToolTip(shortened ? currentText() : QString());
}

void ChoicePicker::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only the copy in the style option is shortened, so currentText() stays whole for the tool
    // tip and other readers. The label is drawn after the frame, which would otherwise paint over
    // it.
    option.currentText = platform::elidedText(fontMetrics(), option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

TextPicker::TextPicker(QWidget* parent) : ChoicePicker(parent) {
    connect(this, &ChoicePicker::pickedValue, this, [this](const QVariant& value) {
        const QString text = value.toString();
        // The setter runs before picked() goes out, so listeners find the new value already
        // written.
        if (m_binding.set) m_binding.set(text);
        Q_EMIT picked(text);
    });
}

void TextPicker::setRows(const std::vector<TextRow>& rows) {
    std::vector<Row> choices;
    choices.reserve(rows.size());
    for (const TextRow& row : rows) choices.push_back(Row{row.label, row.value});
    setChoiceRows(std::move(choices));
}

void TextPicker::setSelection(const QString& value) { selectValue(value); }

QString TextPicker::selection() const { return selectedValue().toString(); }

void TextPicker::bind(TextBinding binding) {
    m_binding = std::move(binding);
    refresh();
}

void TextPicker::refresh() {
    // Without a getter the selection stays as it is; a stored text that matches no row leaves the
    // picker with nothing selected.
    if (m_binding.get) setSelection(m_binding.get());
}

namespace {

// No identifier becomes an invalid variant, which equals another invalid variant, so a row without
// an identifier can be found and selected like the others.
QVariant idValue(const std::optional<QUuid>& id) { return id ? QVariant::fromValue(*id) : QVariant(); }

}  // namespace

IdPicker::IdPicker(QWidget* parent) : ChoicePicker(parent) {
    connect(this, &ChoicePicker::pickedValue, this, [this](const QVariant& value) {
        Q_EMIT picked(value.isValid() ? std::optional<QUuid>(value.toUuid()) : std::nullopt);
    });
}

void IdPicker::setRows(const std::vector<IdRow>& rows) {
    std::vector<Row> choices;
    choices.reserve(rows.size());
    for (const IdRow& row : rows) choices.push_back(Row{row.label, idValue(row.value)});
    setChoiceRows(std::move(choices));
}

void IdPicker::setSelection(const std::optional<QUuid>& value) { selectValue(idValue(value)); }

// Gives no value both when nothing is selected and when the selected row carries no identifier.
std::optional<QUuid> IdPicker::selection() const {
    const QVariant value = selectedValue();
    if (!value.isValid()) return std::nullopt;
    return value.toUuid();
}

KeyPicker::KeyPicker(int least, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picker = new TextPicker(this);
    // The wish follows every row, not the one chosen; the least is the picker's own.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_picker->setMinimumWidth(least);
    layout->addWidget(m_picker);
    // This inner picker has no binding; a choice leaves only through chosen().
    connect(m_picker, &TextPicker::picked, this, &KeyPicker::chosen);
}

void KeyPicker::setRows(const std::vector<LayoutMenuRow>& rows, const QString& selected) {
    std::vector<ChoicePicker::Row> choices;
    choices.reserve(rows.size());
    // Goes straight to the ChoicePicker rows, because TextPicker::setRows() has no way to mark a
    // divider.
    for (const LayoutMenuRow& row : rows) choices.push_back({row.title, row.key, row.isDivider()});
    m_picker->setChoiceRows(std::move(choices));
    // Comes after the rows, so the key is searched among the new ones and overrides the selection
    // carried over from the old.
    m_picker->setSelection(selected);
}

QString KeyPicker::selectedKey() const { return m_picker->selection(); }

bool KeyPicker::choose(const QString& key) { return m_picker->chooseValue(key); }

QWidget* labelledPicker(const QString& label, KeyPicker* picker, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ui::makeLabel(label, ui::textFont(ui::TextStyle::Body), ui::colors::label(), box));
    // The box takes the picker over, and deletes it when it goes.
    picker->setParent(box);
    row->addWidget(picker);
    return box;
}

QWidget* optionGroupColumn(const AlbumOptionGroup& group, TextBinding binding, TextPicker** picker, QWidget* parent) {
    auto* entries = new TextPicker;
    entries->setMinimumWidth(130);
    entries->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The rows must be there before bind(), which selects the stored value at once and can find it
    // only among existing rows.
    entries->setRows(optionEntryRows(group));
    entries->bind(std::move(binding));
    // The column's layout gives the picker its parent, so the caller gets a pointer to use but not
    // to delete.
    if (picker) *picker = entries;
    return captionedColumn(group.title, entries, 6, parent);
}

// ---- text fields ---------------------------------------------------------------------------------------

BoundTextField::BoundTextField(TextBinding binding, QWidget* parent)
    : QLineEdit(parent), m_binding(std::move(binding)) {
    refresh();
    // textEdited is sent for the user's edits and not for setText(), so refresh() never writes the
    // shown text back through the setter.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_binding.set) m_binding.set(text);
    });
}

void BoundTextField::refresh() {
    if (!m_binding.get) return;
    const QString bound = m_binding.get();
    // setText() moves the cursor to the end and clears the undo history. Skipping it for equal
    // text lets the user go on typing in the middle of a line while each keystroke changes the
    // design and brings a refresh.
    if (bound != text()) setText(bound);
}

WordingField::WordingField(const AlbumTextField& field, TextBinding binding, QWidget* parent)
    : BoundTextField(std::move(binding), parent) {
    setMaximumWidth(260);
    // The placeholder only tells the user; an empty required field is not held back here.
    setPlaceholderText(field.required ? QStringLiteral("Required") : QStringLiteral("Optional"));
}

WordingField* wordingFieldRow(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent) {
    return new WordingField(field, textBinding(field.id, std::move(get), std::move(set)), parent);
}

QWidget* wordingFieldBlock(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent,
                           WordingField** entry) {
    auto* block = new QWidget(parent);
    QVBoxLayout* column = captionedLayout(block, field.required ? field.title + QStringLiteral(" *") : field.title);
    auto* field_ = wordingFieldRow(field, std::move(get), std::move(set), block);
    column->addWidget(field_);
    // Callers keep this pointer to refresh the field, as the returned block shows only the
    // container.
    if (entry) *entry = field_;
    return block;
}

void readRowWidth(QWidget& row, std::function<void(double width)> setWidth) {
    // No pointer is kept, because the reader makes itself a child of the row and is deleted with
    // it.
    new RowWidthReader(row, std::move(setWidth));
}

QString viewCartText(const store::OrderBook& orders) {
    // The active order is asked for only when there is an order at all; without one the text reads
    // "View Cart (0)". The number counts the cart's entries, so two entries give "View Cart (2)".
    const auto lines = orders.orders().empty() ? std::int64_t{0} : std::int64_t(orders.activeOrder().cart.size());
    return QStringLiteral("View Cart (") + platform::format::lld(lines) + u')';
}

}  // namespace corvane::buy
