/*
 * Builds the controls for one text box and keeps them in step with the layout. The constructor
 * gives the controls two halves: a connection that sends input through write() to the editor, and
 * a closure in m_refreshers that shows the stored value again. Closures find the box anew by id
 * through box(), which gives null once the box is gone, so they have to allow for that. Of the Qt
 * signals used, only the slider's is also raised when code sets a value, so that one is blocked
 * while refreshing.
 */
#include "designer/TextInspector.h"

#include "designer/model/LayoutEditor.h"
#include "designer/model/LayoutEdits.h"
#include "model/Colour.h"
#include "render/ProductFonts.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::designer {

namespace {

/// The size sliders span 2 % to 22 % of the canvas height in 1000 steps.
constexpr double kSizeLow = 0.02;
constexpr double kSizeHigh = 0.22;
constexpr int kSliderSteps = 1000;

int sliderPosition(double fraction) {
    return int(std::lround(std::clamp((fraction - kSizeLow) / (kSizeHigh - kSizeLow), 0.0, 1.0) * kSliderSteps));
}

}  // namespace

TextInspector::TextInspector(LayoutEditor& editor, const QUuid& textID, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_id(textID) {
    const LayoutText* text = box();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QFont captionFont = ui::textFont(ui::TextStyle::Caption);
    const QFont smallest = ui::textFont(ui::TextStyle::Caption2);
    column->addWidget(ui::makeLabel(QStringLiteral("Text"), captionFont, ui::colors::secondaryLabel()));

    m_text = new QLineEdit;
    m_text->setPlaceholderText(QStringLiteral("Your text"));
    m_text->setText(text ? text->placeholder : QString());
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& value) {
        write(QStringLiteral("text"), [&](LayoutText& t) { t.placeholder = value; });
    });
    column->addWidget(m_text);
    // setText moves the cursor to the end, so the text is replaced only when it differs and the
    // field has no focus.
    m_refreshers.push_back([this] {
        if (!m_text->hasFocus() && box() && m_text->text() != box()->placeholder) m_text->setText(box()->placeholder);
    });

    m_font = new QComboBox;
    const QStringList names = textFontNames();
    for (int i = 0; i < names.size(); ++i) {
        m_font->addItem(names[i]);
        m_font->setItemData(i, productFonts::font(names[i], 13), Qt::FontRole);
    }
    connect(m_font, &QComboBox::activated, this,
            [this, names](int index) { write({}, [&](LayoutText& t) { t.fontName = names[index]; }); });
    column->addWidget(m_font);
    // A stored typeface that is not in the list gives index −1, which leaves nothing selected.
    m_refreshers.push_back(
        [this, names] { m_font->setCurrentIndex(box() ? int(names.indexOf(box()->fontName)) : -1); });

    // The number of sliders is settled here; refresh() cannot add or remove one.
    const bool twoLines = text && text->lines >= 2;
    sizeSlider(&LayoutText::sizeFraction, QStringLiteral("1"), twoLines);
    if (twoLines) sizeSlider(&LayoutText::sizeFraction2, QStringLiteral("2"), true);

    auto* colourRow = new QHBoxLayout;
    auto* well = new ui::ColourWell;
    well->setFixedWidth(40);
    connect(well, &ui::ColourWell::colourPicked, this,
            [this](const QColor& colour) { write({}, [&](LayoutText& t) { t.colorHex = hexColourString(colour); }); });
    colourRow->addWidget(well);
    auto* alignment = new ui::SegmentedControl({QString(), QString(), QString()});
    alignment->setSymbols(
        {QStringLiteral("text.alignleft"), QStringLiteral("text.aligncenter"), QStringLiteral("text.alignright")});
    // The index is cast to TextAlign here and back in the refresher, so the symbols must stay in
    // the order of the enum's values.
    connect(alignment, &ui::SegmentedControl::activated, this,
            [this](int index) { write({}, [&](LayoutText& t) { t.alignment = TextAlign(index); }); });
    colourRow->addWidget(alignment, 1);
    column->addLayout(colourRow);
    m_refreshers.push_back([this, well, alignment] {
        if (!box()) return;
        well->setColour(parseHexColour(box()->colorHex));
        alignment->setCurrentIndex(int(box()->alignment));
    });

    auto* styleRow = new QHBoxLayout;
    // The connected closures outlive the constructor, so they hold the button and the member
    // pointer by value.
    const auto toggle = [&](const QString& symbol, bool LayoutText::*field) {
        auto* button = new ui::Button(QString(), ui::ButtonStyle::Bordered);
        button->setSymbol(symbol);
        button->setCheckable(true);
        connect(button, &QAbstractButton::clicked, this,
                [this, field](bool on) { write({}, [&](LayoutText& t) { t.*field = on; }); });
        m_refreshers.push_back([this, button, field] {
            if (box()) button->setChecked(box()->*field);
        });
        styleRow->addWidget(button);
    };
    toggle(QStringLiteral("bold"), &LayoutText::bold);
    toggle(QStringLiteral("italic"), &LayoutText::italic);
    styleRow->addStretch(1);
    m_lines = new QComboBox;
    m_lines->setFixedWidth(90);
    m_lines->addItem(QStringLiteral("1 line"), 1);
    m_lines->addItem(QStringLiteral("2 lines"), 2);
    connect(m_lines, &QComboBox::activated, this,
            [this](int index) { write({}, [&](LayoutText& t) { t.lines = index + 1; }); });
    styleRow->addWidget(m_lines);
    column->addLayout(styleRow);
    // A line count other than 1 or 2 selects nothing.
    m_refreshers.push_back([this] {
        if (box()) m_lines->setCurrentIndex(box()->lines == 1 ? 0 : box()->lines == 2 ? 1 : -1);
    });
    // Apart from the text field, the controls get their stored values only in this pass, so it has
    // to follow the last closure added.
    refresh();
}

// Adds a slider row for the fraction that `field` points to. The row goes into this widget's
// layout, so the constructor must create its column first.
QSlider* TextInspector::sizeSlider(double LayoutText::*field, const QString& label, bool withLabel) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    const bool first = field == &LayoutText::sizeFraction;
    auto* symbol = new ui::SymbolIcon(QStringLiteral("textformat.size"), first ? 10 : 8, ui::colors::secondaryLabel());
    row->addWidget(symbol);
    if (withLabel)
        row->addWidget(ui::makeLabel(label, ui::textFont(ui::TextStyle::Caption2), ui::colors::secondaryLabel()));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, kSliderSteps);
    // Each press takes a new number, so the steps of one drag share a merge key and the next drag
    // gets another.
    connect(slider, &QSlider::sliderPressed, this, [this] { ++m_sliderDrag; });
    connect(slider, &QSlider::valueChanged, this, [this, field, slider](int value) {
        // When the stored fraction already shows at this step nothing is written, which keeps a
        // fraction lying between two steps from being rounded.
        if (box() && sliderPosition(box()->*field) == value) return;
        const double fraction = kSizeLow + (kSizeHigh - kSizeLow) * value / kSliderSteps;
        write(QStringLiteral("size%1").arg(m_sliderDrag), [&](LayoutText& t) { t.*field = fraction; });
        Q_UNUSED(slider);
    });
    row->addWidget(slider, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    m_refreshers.push_back([this, slider, field] {
        // During a drag the thumb follows the pointer and is not set from the layout.
        if (!box() || slider->isSliderDown()) return;
        const QSignalBlocker quiet(slider);
        slider->setValue(sliderPosition(box()->*field));
    });
    return slider;
}

int TextInspector::sliderCount() const { return int(findChildren<QSlider*>().size()); }

// The result points into the editor's list of texts, so fetch it again after an edit instead of
// keeping it.
const LayoutText* TextInspector::box() const {
    for (const LayoutText& t : m_editor.layout().texts)
        if (t.id == m_id) return &t;
    return nullptr;
}

void TextInspector::write(const QString& mergeKey, const std::function<void(LayoutText&)>& change) {
    // The id keeps edits of two boxes from sharing a key. An empty key stays empty, since adding
    // the id would give the font, colour and style changes of one box a common key.
    const QString key = mergeKey.isEmpty() ? QString() : mergeKey + m_id.toString();
    m_editor.edit(
        tr("Text"),
        [&](CustomLayout& l) {
            for (LayoutText& t : l.texts)
                if (t.id == m_id) {
                    change(t);
                    break;
                }
        },
        key);
}

void TextInspector::refresh() {
    for (const auto& r : m_refreshers) r();
}

}  // namespace corvane::designer
