/*
 * Builds the controls that pick and edit one catalogue type: a strip of chips, a name row, and
 * lists of sizes, option groups and text fields. A click or typed value in a list row goes through
 * a ListAccess, which finds the type again, and the element is then looked up by id and changed
 * inside one settings edit. The list editors hold no copy of the data: pricingSettingsChanged
 * makes them refresh their RowList, and that is how an added or deleted element reaches the
 * screen. The chip strip and name row stand outside that loop: their owner pushes state in with
 * showChips and showStored and hears back through signals or callbacks.
 */
#include "settings/catalogue/TypeEditorParts.h"

#include "platform/ShownText.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/catalogue/OptionGroupEditor.h"
#include "settings/catalogue/TypeEditorRules.h"
#include "settings/fields/AddButton.h"
#include "settings/fields/NumberField.h"
#include "settings/fields/NumberText.h"
#include "settings/fields/ValueField.h"
#include "settings/kit/SectionForm.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::settings {

namespace {

// The size hints and the paint code of both chips add up these same constants, so a change to the
// spacing in one place has to be made in the other or the contents no longer fit the chip.
constexpr int kChipPadX = 10;
constexpr int kChipPadY = 6;
constexpr int kChipGap = 6;
constexpr int kSymbolSide = 13;

QFont chipFont() { return ui::textFont(ui::TextStyle::Callout); }
QFont badgeFont() { return ui::systemFont(10, QFont::DemiBold); }

/// A binding to the double `field` of the element `id` of a type's list (the catalogue types are pricing
/// settings); 0 once it is gone.
template <class T>
ValueBinding elementBinding(store::StudioCatalogue& catalogue, ListAccess<T> access, const QUuid& id,
                            double T::*field) {
    // Both closures hold their own copies of the access and the id and search the list on every
    // call. No pointer to an element is kept, because any settings edit may move or remove it.
    return {[access, id, field] {
                if (const auto* list = access.read())
                    for (const T& item : *list)
                        if (item.id == id) return item.*field;
                return 0.0;
            },
            [access, id, field](double value) {
                // The change captures the value by reference, so edit has to run it before it
                // returns. An id no longer in the list leaves the list as it was.
                access.edit([&](std::vector<T>& list) {
                    const auto found = std::find_if(list.begin(), list.end(), [&](const T& t) { return t.id == id; });
                    if (found != list.end()) *found.*field = value;
                });
            },
            followSettings(catalogue, store::pricingSettings)};
}

template <class T>
void removeElements(const ListAccess<T>& access, const QUuid& id) {
    // Matching by id rather than by position keeps the right element when the list has been
    // reordered or shortened since the row was made; an absent id removes nothing.
    access.edit([&](std::vector<T>& list) { std::erase_if(list, [&](const T& t) { return t.id == id; }); });
}

/// The locale number fields of the type editors: right-aligned, `width` wide, no unit of their own.
ValueField* numberField(ValueBinding binding, const QString& prompt, int width, NumberForm form = localeNumberForm()) {
    return new ValueField(std::move(binding), prompt, {}, std::move(form), width);
}

QLabel* secondaryText(const QString& text, ui::TextStyle style = ui::TextStyle::Body) {
    auto* label = new QLabel(text);
    label->setFont(ui::textFont(style));
    // QLabel draws plain text in the WindowText role, so that one role is replaced and the rest of
    // the palette stays as inherited.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::colors::secondaryLabel());
    label->setPalette(palette);
    return label;
}

ui::Button* smallAddButton(const QString& title) {
    ui::Button* button = makeAddButton(title);
    button->setControlSize(ui::ControlSize::Small);
    return button;
}

}  // namespace

QColor catalogueCoral() { return QColor::fromRgbF(0.93f, 0.49f, 0.36f); }

QColor withAlpha(QColor colour, double alpha) {
    // The colour was taken by value, so the caller's own keeps its opacity.
    colour.setAlphaF(float(alpha));
    return colour;
}

// ---- chip strip ----------------------------------------------------------------------------------------

TypeChip::TypeChip(const QString& symbol, TypeChipInfo info, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_info(std::move(info)) {
    setCursor(Qt::PointingHandCursor);
    // The title is settled once, since the info has no setter: a renamed type gets a new chip from
    // showChips. Size hint, painting and accessible name all start from this text.
    setText(typeChipTitle(m_info.name));
    setAccessibleName(text());
}

void TypeChip::setSelected(bool selected) {
    // showChips calls this for every chip each time, so an unchanged state returns without a
    // repaint. Selection does not enter sizeHint, which is why update() is enough and no new
    // layout is asked for.
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

// Without a badge the width is 10 + 13 + 6 + text + 10, so a text 50 wide gives 89. Fractions are
// rounded up so that the contents are not cut.
QSize TypeChip::sizeHint() const {
    const QFontMetricsF metrics(chipFont());
    double width = kChipPadX + kSymbolSide + kChipGap + metrics.horizontalAdvance(text());
    // The badge takes the gap of 6 plus its text with 5 on either side, the same 10 that
    // paintEvent adds to the pill's width.
    if (m_info.isDefault) width += kChipGap + 5 + QFontMetricsF(badgeFont()).horizontalAdvance("Default") + 5;
    return {int(std::ceil(width + kChipPadX)), int(std::ceil(metrics.height() + 2 * kChipPadY))};
}

void TypeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor coral = catalogueCoral();
    const double line = m_selected ? 2 : 0.5;
    // A pen is centred on its path, so the outline is moved in by half its width: 1 for the
    // selected line of 2, 0.25 for the line of 0.5. Otherwise its outer half would fall outside
    // the widget.
    const QRectF frame = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const QPainterPath shape = ui::continuousRoundedRect(frame, 8);
    if (m_selected) painter.fillPath(shape, withAlpha(coral, 0.15));
    painter.setPen(QPen(m_selected ? coral : withAlpha(ui::colors::secondaryLabel(), 0.3), line));
    painter.drawPath(shape);

    const double mid = height() / 2.0;
    // x runs from left to right as each part is drawn: the symbol at 10, the text at 10 + 13 + 6 =
    // 29, and the badge 6 after the end of the text.
    double x = kChipPadX;
    ui::SymbolRegistry::instance().paint(painter, QRectF(x, mid - kSymbolSide / 2.0, kSymbolSide, kSymbolSide),
                                         m_symbol, ui::colors::label());
    x += kSymbolSide + kChipGap;
    painter.setFont(chipFont());
    painter.setPen(ui::colors::label());
    const QString shown = platform::lineShown(text());
    const double textWidth = QFontMetricsF(chipFont()).horizontalAdvance(shown);
    // drawText clips to its rectangle, so one extra unit of width leaves room for rounding at the
    // last letter.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    x += textWidth + kChipGap;
    if (m_info.isDefault) {
        const QFontMetricsF badge(badgeFont());
        // The pill is 2 taller than the badge text and stays centred: with a text height of 12 it
        // runs from mid - 7 to mid + 7.
        const QRectF pill(x, mid - badge.height() / 2 - 1, badge.horizontalAdvance("Default") + 10, badge.height() + 2);
        ui::paintCapsule(painter, pill, coral);
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, QStringLiteral("Default"));
    }
}

AddTypeChip::AddTypeChip(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

QSize AddTypeChip::sizeHint() const {
    const QFontMetricsF metrics(chipFont());
    // Twice the padding, the symbol and the gap make 39, to which the title's width is added; a
    // title 60 wide gives a chip 99 wide.
    return {
        int(std::ceil(2 * kChipPadX + kSymbolSide + kChipGap + metrics.horizontalAdvance(platform::lineShown(text())))),
        int(std::ceil(metrics.height() + 2 * kChipPadY))};
}

void AddTypeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = ui::colors::secondaryLabel();
    QPen dashed(withAlpha(secondary, 0.4), 1);
    // Dash lengths count in pen widths, so with this pen of width 1 the dashes and the gaps are 4
    // units each.
    dashed.setDashPattern({4, 4});
    painter.setPen(dashed);
    painter.drawPath(ui::continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8));
    const double mid = height() / 2.0;
    ui::SymbolRegistry::instance().paint(painter, QRectF(kChipPadX, mid - kSymbolSide / 2.0, kSymbolSide, kSymbolSide),
                                         QStringLiteral("plus"), secondary);
    painter.setFont(chipFont());
    painter.setPen(secondary);
    // The text starts at 29, as on a type chip. The rectangle is as wide as the whole chip and so
    // reaches past its right edge, where the widget's own bounds end the drawing.
    painter.drawText(QRectF(kChipPadX + kSymbolSide + kChipGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     platform::shownPart(text(), width(), Qt::ElideNone));
}

TypeChipStrip::TypeChipStrip(const QString& symbol, const QString& addTitle, QWidget* parent)
    : QWidget(parent), m_symbol(symbol) {
    auto* content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(8);
    m_add = new AddTypeChip(addTitle);
    connect(m_add, &QAbstractButton::clicked, this, &TypeChipStrip::addRequested);
    // The add chip and the stretch go in first and stay for good. showChips inserts type chips in
    // front of them from index 0, so the add chip always follows the last type and the stretch
    // keeps the row to the left.
    m_row->addWidget(m_add);
    m_row->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget, which turns the content's background filling on; set
    // earlier, it would be undone and the strip would cover the pane's background.
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The 4 are the row's margins of 2 above and below. The width is only a wish, since the horizontal
// policy is Expanding.
QSize TypeChipStrip::sizeHint() const { return {400, m_add->sizeHint().height() + 4}; }

void TypeChipStrip::showChips(const std::vector<TypeChipInfo>& chips, std::optional<std::size_t> selected) {
    // The comparison covers id, name and default mark in order, so a rename or a new default
    // remakes the chips, while a change of selection alone keeps them and only moves the highlight
    // below.
    if (chips != m_shown) {
        for (TypeChip* chip : m_chips) {
            // Deletion waits for the event loop, so the old chip is hidden and taken out of the
            // row now; otherwise it would remain visible beside its replacement until then.
            chip->hide();
            m_row->removeWidget(chip);
            chip->deleteLater();  // its own click may be what is running
        }
        m_chips.clear();
        int at = 0;
        for (const TypeChipInfo& info : chips) {
            auto* chip = new TypeChip(m_symbol, info);
            // The id is copied into the closure because info refers to the caller's vector. A
            // click only reports the id: the highlight does not move until the owner calls
            // showChips again.
            connect(chip, &QAbstractButton::clicked, this, [this, id = info.id] { Q_EMIT picked(id); });
            m_row->insertWidget(at++, chip);
            m_chips.push_back(chip);
        }
        m_shown = chips;
    }
    // An empty optional equals no index, so without a selection every chip is cleared; an index
    // past the end has the same effect.
    for (std::size_t i = 0; i < m_chips.size(); ++i) m_chips[i]->setSelected(selected == i);
    setFixedHeight(sizeHint().height());
}

QLabel* addSectionHeading(QVBoxLayout* column, const QString& title) {
    column->addSpacing(12);
    column->addWidget(new ui::Divider);
    column->addSpacing(6);
    auto* heading = new QLabel(title);
    heading->setFont(ui::textFont(ui::TextStyle::Title3, QFont::DemiBold));
    column->addWidget(heading);
    column->addSpacing(2);
    return heading;
}

// ---- name row ------------------------------------------------------------------------------------------

TypeNameRow::TypeNameRow(const QString& prompt, std::function<void(const QString&)> rename,
                         std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent) {
    m_name = textField(prompt, std::move(rename));
    m_name->setMaximumWidth(220);
    m_delete = new ui::Button(QStringLiteral("Delete"), ui::ButtonStyle::Borderless, ui::ControlSize::Small);
    m_delete->setSymbol(QStringLiteral("trash"));
    m_delete->setDestructive(true);
    // The callback is moved into the closure, which lives as long as the connection, and the
    // button's checked argument is dropped.
    connect(m_delete, &QAbstractButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The field and the stretch share the spare width until the field reaches its limit of 220;
    // the stretch takes the rest and holds the delete button at the right edge.
    row->addWidget(m_name, 1);
    row->addStretch(1);
    row->addWidget(m_delete);
}

void TypeNameRow::showStored(const QString& name, bool canDelete) {
    showText(m_name, name);
    m_delete->setVisible(canDelete);
}

// ---- sizes ---------------------------------------------------------------------------------------------

TypeSizeRow::TypeSizeRow(store::StudioCatalogue& catalogue, ListAccess<AlbumSize> sizes, const QUuid& id,
                         QWidget* parent)
    : ListRow(parent) {
    // Each field has its own binding, told apart only by the member pointer, so changing width,
    // height and price makes three separate settings edits.
    m_width = numberField(elementBinding(catalogue, sizes, id, &AlbumSize::widthInches), {}, 56);
    m_height = numberField(elementBinding(catalogue, sizes, id, &AlbumSize::heightInches), {}, 56);
    m_price = numberField(elementBinding(catalogue, sizes, id, &AlbumSize::price), QStringLiteral("0"), 70,
                          priceNumberForm());
    m_delete = trashButton();
    // The closure carries the access and the id instead of reading them from the row, and deletes
    // from the settings only; the row itself goes when the list is next refreshed.
    connect(m_delete, &QAbstractButton::clicked, this, [sizes, id] { removeElements(sizes, id); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_width);
    row->addWidget(secondaryText(QStringLiteral("×")));
    row->addWidget(m_height);
    row->addWidget(secondaryText(QStringLiteral("in")));
    row->addStretch(1);
    row->addWidget(secondaryText(QStringLiteral("Price"), ui::TextStyle::Caption));
    row->addWidget(m_price);
    row->addWidget(m_delete);
}

void TypeSizeRow::showStored() {
    // No size is looked up here, because each field reads its own value through the binding it was
    // given in the constructor.
    m_width->syncText();
    m_height->syncText();
    m_price->syncText();
}

TypeSizeList::TypeSizeList(store::StudioCatalogue& catalogue, ListAccess<AlbumSize> sizes, double newHeightInches,
                           QWidget* parent)
    : QWidget(parent) {
    // RowList gets one function for the current ids and one that makes a row for an id. The second
    // holds the catalogue by reference, so the catalogue must outlive this widget.
    m_rows = new RowList([sizes] { return listIds(sizes); },
                         [&catalogue, sizes](const QUuid& id) { return new TypeSizeRow(catalogue, sizes, id); }, 4);
    m_add = smallAddButton(QStringLiteral("Add size"));
    // The new size goes to the end of the list in the settings. No row is made here; it appears
    // through the refresh connected below.
    connect(m_add, &QAbstractButton::clicked, this, [sizes, newHeightInches] {
        sizes.edit([&](auto& list) { list.push_back(newAlbumSize(newHeightInches)); });
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_rows);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    column->addWidget(
        helpText(QStringLiteral("A size's price lands on the cart line automatically (0 leaves it "
                                "unpriced; always editable in the cart).")));
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, [this] { m_rows->refresh(); });
    // The signal reports later changes only, so the sizes already stored need this first refresh
    // to be shown.
    m_rows->refresh();
}

// ---- option groups -------------------------------------------------------------------------------------

OptionGroupRow::OptionGroupRow(store::StudioCatalogue& catalogue, ListAccess<AlbumOptionGroup> groups, const QUuid& id,
                               QWidget* parent)
    : ListRow(parent) {
    // The group is handed out as a copy, not a pointer, so the editor can hold it across settings
    // edits. Both a deleted type and a deleted group read as nullopt.
    OptionGroupAccess access{[groups, id]() -> std::optional<AlbumOptionGroup> {
                                 if (const auto* list = groups.read())
                                     for (const AlbumOptionGroup& group : *list)
                                         if (group.id == id) return group;
                                 return std::nullopt;
                             },
                             [groups, id](const std::function<void(AlbumOptionGroup&)>& change) {
                                 groups.edit([&](std::vector<AlbumOptionGroup>& list) {
                                     const auto found =
                                         std::find_if(list.begin(), list.end(),
                                                      [&](const AlbumOptionGroup& g) { return g.id == id; });
                                     // The change runs only on a group that still exists, so an
                                     // editor whose group was deleted writes nothing.
                                     if (found != list.end()) change(*found);
                                 });
                             }};
    // Deleting is passed in as a callback because the access reaches a single group and cannot
    // remove it from its list. This row's showStored is empty, so showing changed values is left
    // to the editor.
    m_editor = new OptionGroupEditor(catalogue, std::move(access), [groups, id] { removeElements(groups, id); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
}

OptionGroupListEditor::OptionGroupListEditor(store::StudioCatalogue& catalogue, ListAccess<AlbumOptionGroup> groups,
                                             QWidget* parent)
    : QWidget(parent) {
    m_rows =
        new RowList([groups] { return listIds(groups); },
                    [&catalogue, groups](const QUuid& id) { return new OptionGroupRow(catalogue, groups, id); }, 8);
    m_add = smallAddButton(QStringLiteral("Add option"));
    connect(m_add, &QAbstractButton::clicked, this,
            [groups] { groups.edit([](auto& list) { list.push_back(newOptionGroup()); }); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_rows);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, [this] { m_rows->refresh(); });
    m_rows->refresh();
}

// ---- text fields ---------------------------------------------------------------------------------------

TextFieldRow::TextFieldRow(ListAccess<AlbumTextField> fields, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_fields(fields), m_id(id) {
    // One lookup by id serves the title and the check box. Each handler below copies this closure,
    // and with it the access and the id, so neither depends on the constructor's arguments.
    const auto edit = [fields, id](const std::function<void(AlbumTextField&)>& change) {
        fields.edit([&](std::vector<AlbumTextField>& list) {
            const auto found =
                std::find_if(list.begin(), list.end(), [&](const AlbumTextField& f) { return f.id == id; });
            if (found != list.end()) change(*found);
        });
    };
    m_title = textField(QStringLiteral("Field title"),
                        [edit](const QString& title) { edit([&](AlbumTextField& f) { f.title = title; }); });
    m_title->setMaximumWidth(220);
    auto* required = new QCheckBox(QStringLiteral("Required"));
    required->setFont(ui::textFont(ui::TextStyle::Callout));
    // toggled also fires when code changes the box, not just on a click, which is why showStored
    // blocks the signal.
    connect(required, &QCheckBox::toggled, this,
            [edit](bool on) { edit([&](AlbumTextField& f) { f.required = on; }); });
    m_required = required;
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [fields, id] { removeElements(fields, id); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_title, 1);
    row->addStretch(1);
    row->addWidget(m_required);
    row->addWidget(m_delete);
}

void TextFieldRow::showStored() {
    const auto* list = m_fields.read();
    // With the type gone there is nothing to show, and the row keeps its last values; a field
    // missing from the list ends the same way, after the loop.
    if (!list) return;
    for (const AlbumTextField& field : *list) {
        if (field.id != m_id) continue;
        showText(m_title, field.title);
        // Without the blocker, a setChecked that changes the state would emit toggled and write
        // the value just read back into the settings, starting another edit in the middle of a
        // refresh. It lasts until the return below.
        const QSignalBlocker blocker(m_required);
        m_required->setChecked(field.required);
        return;
    }
}

TextFieldListEditor::TextFieldListEditor(store::StudioCatalogue& catalogue, ListAccess<AlbumTextField> fields,
                                         QWidget* parent)
    : QWidget(parent) {
    // Unlike the size and option rows, these take no catalogue: they have no number bindings that
    // follow it and are brought up to date by showStored alone.
    m_rows = new RowList([fields] { return listIds(fields); },
                         [fields](const QUuid& id) { return new TextFieldRow(fields, id); }, 4);
    m_add = smallAddButton(QStringLiteral("Add text field"));
    connect(m_add, &QAbstractButton::clicked, this,
            [fields] { fields.edit([](auto& list) { list.push_back(newTextField()); }); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_rows);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, [this] { m_rows->refresh(); });
    m_rows->refresh();
}

}  // namespace corvane::settings
