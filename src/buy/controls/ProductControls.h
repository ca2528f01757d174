#pragma once
// The one kit of controls every product designer of the Buy screen is built from (the framed and flat panels
// and the album, print-box and digital designers alike): the caption and the blocks captioned by it, summary
// values, faded dividers, the two card looks and the buttons of the actions card, pickers over rows of
// values, captioned sliders, text fields bound to the state and the wording fields made of them, symbol
// buttons, dimming, and the reader that reports a row's width. Widgets on the main thread, owned by their
// parent or layout.

#include "buy/controls/LayoutChoices.h"
#include "buy/controls/DesignerRows.h"
#include "ui/Button.h"
#include "ui/Card.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class OrderBook;
}

namespace corvane::buy {

class BuyState;

/// Runs `refresh` after every change of the state's design or of the studio's settings, frames or custom
/// layouts, while `owner` lives.
void refreshOnDesignChanges(BuyState& state, QObject* owner, const std::function<void()>& refresh);

/// A length caption: `word`, two spaces and the length in the display unit ("Gap  0.5in").
QString lengthCaption(const QString& word, double inches, const AppSettings& settings);

/// A regular button with `symbol` and no text (bordered unless `style` says otherwise), with the help text
/// `help`.
ui::Button* makeSymbolButton(const QString& symbol, const QString& help, QWidget* parent = nullptr,
                             ui::ButtonStyle style = ui::ButtonStyle::Bordered);

/// Gives `button` the look of an actions card's button: `symbol` before its text, the full width of the card.
void setActionLook(ui::Button& button, const QString& symbol);
/// A large button of `style` with the action look (setActionLook).
ui::Button* makeActionButton(const QString& text, const QString& symbol, ui::ButtonStyle style,
                             QWidget* parent = nullptr);

/// The options card (control background, accent border at 18 %, soft shadow, 20-point inset) and the
/// actions card (accent wash at 16 %, accent border at 45 %, 16-point inset); both 18-point corners.
ui::CardStyle optionsCardStyle();
ui::CardStyle actionsCardStyle();
/// Where an options card's content stands inside the card's widget: within the room its shadow keeps, then
/// its padding, as a ui::Card of optionsCardStyle lays its content out. A widget that draws the card itself
/// takes these margins, and a width that must fit the content of a card of a given width is measured by them.
QMargins optionsCardMargins();

/// The caption above a control or a section: subheadline, semibold, secondary colour.
QLabel* makeCaption(const QString& text, QWidget* parent = nullptr);

/// Gives `box` a column without margins holding the caption `caption` (placed by `captionAlignment`),
/// `spacing` points above whatever the caller adds next; returns the column.
QVBoxLayout* captionedLayout(QWidget* box, const QString& caption, int spacing = 6,
                             Qt::Alignment captionAlignment = {});

/// A leading-aligned column of `caption` above `control`, `spacing` points apart, at its top (any height the
/// column is given beyond theirs stays empty below them).
QWidget* captionedColumn(const QString& caption, QWidget* control, int spacing = 6, QWidget* parent = nullptr);

/// The small caption of a summary value: caption 2, secondary colour.
QLabel* makeSummaryCaption(const QString& text, QWidget* parent = nullptr);

/// Adds to `column` the summary caption `caption` and under it the empty value of a summary (title 3, bold)
/// that the owner fills, as the actions cards show a size or a count; returns the value. Both labels belong
/// to `parent`.
QLabel* addSummaryValue(QBoxLayout* column, const QString& caption, QWidget* parent = nullptr);

/// A horizontal divider drawn at `opacity`.
QWidget* fadedDivider(double opacity, QWidget* parent = nullptr);

/// A titled section: the caption 6 points above a row of vertically centred items `spacing` apart, which
/// runs on to further rows when the section is narrower than its items. Add the items to `row()`.
class PanelSection : public QWidget {
    Q_OBJECT
public:
    explicit PanelSection(const QString& title, int spacing = 12, QWidget* parent = nullptr);
    QLayout* row() const { return m_row; }

private:
    QLayout* m_row;
};

/// A caption (caption font) 2 points above a slider from `minimum` to `maximum` in steps of `step`, `width`
/// points wide. The caption is set by the owner from the stored value; a stored value outside the range
/// leaves the slider at its end and the value untouched until the slider moves. Each step the user moves
/// it emits `moved` with the new value.
class CaptionSlider : public QWidget {
    Q_OBJECT
public:
    CaptionSlider(double minimum, double maximum, double step, int width, QWidget* parent = nullptr);
    /// Shows `value` (without emitting) and `caption` above it.
    void showValue(double value, const QString& caption);
    double value() const;
    QString caption() const;
    QSlider* slider() const { return m_slider; }
    /// Enabled at full opacity, or disabled and drawn at opacity 0.4.
    void setActive(bool active);

Q_SIGNALS:
    void moved(double value);

private:
    double m_minimum, m_step;
    QLabel* m_caption;
    QSlider* m_slider;
};

/// Enables `widget` at full opacity, or disables it and draws it at `opacity`.
void setDimmed(QWidget* widget, bool dimmed, double opacity = 0.4);

/// The pop-up picker every picker of the kit is: rows that each carry a value (a divider carries none and
/// cannot be picked). The rows are replaced only when they differ, so an open list is not disturbed, and the
/// selected value stays selected across a replacement (no selection stays none). Picking a row emits
/// `pickedValue` with its value. The row shown is shortened at its end when the picker is narrower than it,
/// and is then the picker's tooltip. The typed pickers below say what the values are.
class ChoicePicker : public QComboBox {
    Q_OBJECT
public:
    struct Row {
        QString label;
        QVariant value;
        bool divider = false;
        bool operator==(const Row&) const = default;
    };

    explicit ChoicePicker(QWidget* parent = nullptr);
    void setChoiceRows(std::vector<Row> rows);
    /// Shows the row carrying `value`; no row when none does.
    void selectValue(const QVariant& value);
    /// The selected row's value; an invalid value with no row selected.
    QVariant selectedValue() const;
    /// Picks the row carrying `value` as the user would; false when no row carries it.
    bool chooseValue(const QVariant& value);

Q_SIGNALS:
    void pickedValue(const QVariant& value);

protected:
    /// Shortens the row it shows at its end when the field is narrower than the row's text.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Gives the shown row's whole text as the tooltip while the field shortens it, and no tooltip otherwise.
    void followShownText();

    std::vector<Row> m_rows;
};

/// A picker whose selection is a text (option entries, payment methods). Shows no label of its own.
class TextPicker : public ChoicePicker {
    Q_OBJECT
public:
    explicit TextPicker(QWidget* parent = nullptr);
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
    TextBinding m_binding;
};

/// A picker whose selection is an optional identifier (types, sizes, named records). No label of its own.
class IdPicker : public ChoicePicker {
    Q_OBJECT
public:
    explicit IdPicker(QWidget* parent = nullptr);
    void setRows(const std::vector<IdRow>& rows);
    void setSelection(const std::optional<QUuid>& value);
    std::optional<QUuid> selection() const;

Q_SIGNALS:
    void picked(const std::optional<QUuid>& value);
};

/// A picker whose rows carry text keys (a row without a key is a divider). It asks for `least` points of
/// width and wishes for the width of its widest row, whichever row is chosen, so that choosing a row never
/// changes its size (a custom layout's long name chosen moves nothing beside it) and a studio's long names
/// never widen the card: where it is given less than the chosen row needs, it shortens the row, read whole as
/// the picker's tooltip. The owner sets the rows and the selected key (a key no row carries shows no row);
/// choosing a row emits `chosen` with its key.
class KeyPicker : public QWidget {
    Q_OBJECT
public:
    explicit KeyPicker(int least, QWidget* parent = nullptr);
    /// Replaces the rows (only when they differ) and selects `selected`.
    void setRows(const std::vector<LayoutMenuRow>& rows, const QString& selected);
    QString selectedKey() const;
    QComboBox* comboBox() const { return m_picker; }
    /// Chooses the row carrying `key` as the user would; false when no row carries it.
    bool choose(const QString& key);

Q_SIGNALS:
    void chosen(const QString& key);

private:
    TextPicker* m_picker;
};

/// `picker` after its visible label `label` (body font), 6 points apart.
QWidget* labelledPicker(const QString& label, KeyPicker* picker, QWidget* parent);

/// An option group's picker ("—" and the group's entries, at least 130 points wide, sized to its rows) bound
/// to `binding`, under the group's title. `picker`, when given, receives the picker so that the caller can
/// refresh it.
QWidget* optionGroupColumn(const AlbumOptionGroup& group, TextBinding binding, TextPicker** picker = nullptr,
                           QWidget* parent = nullptr);

/// A single-line text entry bound to the state: it shows the bound text and every keystroke writes the whole
/// text through the binding.
class BoundTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit BoundTextField(TextBinding binding, QWidget* parent = nullptr);
    /// Shows the bound text again when it changed elsewhere (the cursor stays when it did not).
    void refresh();

private:
    TextBinding m_binding;
};

/// The entry of a wording field: rounded border, at most 260 points wide (narrower when its card is), prompt
/// "Required" or "Optional".
class WordingField : public BoundTextField {
    Q_OBJECT
public:
    WordingField(const AlbumTextField& field, TextBinding binding, QWidget* parent = nullptr);
};

/// The wording field's entry for `field`, bound through textBinding(field.id, get, set).
WordingField* wordingFieldRow(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent = nullptr);

/// The captioned wording field: the field's title (with " *" when required) as the caption, and 6 points
/// below it the field's entry. `entry`, when given, receives the entry so that the caller can refresh it.
QWidget* wordingFieldBlock(const AlbumTextField& field, TextGetter get, TextSetter set, QWidget* parent = nullptr,
                           WordingField** entry = nullptr);

/// Reports the width of `row` to `setWidth`: once when the row is first shown, then each time it changes.
/// The reader lives as long as the row.
void readRowWidth(QWidget& row, std::function<void(double width)> setWidth);

/// "View Cart (n)", n the number of lines (not pieces) of the active cart: the View Cart button of both
/// designer families.
QString viewCartText(const store::OrderBook& orders);

}  // namespace corvane::buy
