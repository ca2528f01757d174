/*
 * Shows one cart line as a widget and lets the person work on it: select it, edit its texts,
 * price, quantity and notes, drag it, or ask for its removal. An edit goes to the order book under
 * the line's id, and the row takes new values when setLine hands it a changed line. Selection,
 * open notes, pending removal and the dragged line live in the shared CartScreenState: code here
 * writes a field, then calls notify(), and rows answer its changed signal. The line's kind decides
 * at construction which widgets exist, so some member pointers stay null and are tested before
 * use.
 */
#include "cart/CartLineRow.h"

#include "cart/CartCustomerDisplay.h"
#include "cart/CartPriceField.h"
#include "cart/CartSelection.h"
#include "cart/CartThumb.h"
#include "model/IdHash.h"
#include "model/JsonFwd.h"
#include "platform/ScreenWatcher.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "store/cart/CartLines.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/LongestText.h"
#include "ui/Popover.h"
#include "ui/Stepper.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::cart {

namespace {

// Read while the row is being built, to choose between edit fields and plain labels. setLine does
// not rebuild the widgets, so a line that turns custom, or stops being so, needs a new row.
bool isCustom(const CartItem& line) { return line.kind == CartLineKind::custom; }

/// The words of a kind in "Select all …".
QString kindWords(CartLineKind kind) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. Products and collections leave the switch and share the word after it.
    switch (kind) {
        case CartLineKind::digital:
            return QStringLiteral("digital files");
        case CartLineKind::custom:
            return QStringLiteral("custom lines");
        case CartLineKind::product:
        case CartLineKind::collection:
            break;
    }
    return QStringLiteral("products");
}

// With maxLines at 0 the label neither wraps nor has a height limit. A positive value wraps the
// text and cuts it off below that many lines: 2 lines at a spacing of 14 give at most 28 pixels.
// The limit comes from the font set here, so a caller that changes the font later keeps the old
// height.
QLabel* textLabel(ui::TextStyle style, const QColor& color, QWidget* parent, int maxLines = 0) {
    QLabel* label = ui::makeLabel({}, ui::textFont(style), color, parent);
    // Titles and notes are typed by people; as plain text, a "<b>" in them is shown as written
    // instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    if (maxLines > 0) {
        label->setWordWrap(true);
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * maxLines);
    }
    return label;
}

/// A plain icon button in the caption size.
ui::Button* iconButton(QWidget* parent) {
    return new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Small, parent);
}

/// The editable name and description of a custom line: a borderless field and a pencil on a faint rounded
/// tile, at most 300 points wide.
class EditBox : public QWidget {
public:
    EditBox(const QString& placeholder, const QFont& font, const QColor& color, QWidget* parent)
        : QWidget(parent), field(new QLineEdit(this)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(7, 3, 7, 3);
        row->setSpacing(5);
        field->setFrame(false);
        field->setPlaceholderText(placeholder);
        field->setFont(font);
        // The field draws no background of its own, so the tile painted by paintEvent shows
        // through it.
        field->setStyleSheet(QStringLiteral("background: transparent;"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, color);
        field->setPalette(palette);
        row->addWidget(field, 1);
        row->addWidget(new ui::SymbolIcon(QStringLiteral("pencil"), ui::textSize(ui::TextStyle::Caption2),
                                          ui::colors::tertiaryLabel(), this));
        setMaximumWidth(300);
    }

    QLineEdit* field;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen one pixel wide is centred on its path, so the half-pixel inset puts the outline on
        // whole pixels: at a width of 100 the tile runs from 0.5 to 99.5 and its left edge fills
        // the pixel from 0 to 1. Without it the outer half of the stroke would fall outside the
        // widget.
        const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(ui::colors::withOpacity(ui::colors::label(), 0.05));
        painter.setPen(QPen(ui::colors::withOpacity(ui::colors::label(), 0.12), 1));
        painter.drawRoundedRect(tile, 6, 6);
    }
};

/// Sets `text` unless the field holds it already (setting it would move the cursor of someone typing).
void keepText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

// A custom line has no kind of its own for files, so its title decides: "Digital proofs" gets the
// icon of a digital line, whatever the letter case. Products and the remaining custom lines end at
// the tag.
QString cartLineIcon(const CartItem& line) {
    switch (line.kind) {
        case CartLineKind::product:
            break;
        case CartLineKind::collection:
            return QStringLiteral("shippingbox");
        case CartLineKind::digital:
            return QStringLiteral("arrow.down.doc");
        case CartLineKind::custom:
            if (line.title.contains(QStringLiteral("digital"), Qt::CaseInsensitive))
                return QStringLiteral("arrow.down.doc");
            break;
    }
    return QStringLiteral("tag");
}

// An entry with empty text stands for a separator. The actions hold references to the order book
// and the state, which must outlive the entries, but copies of the id, kind or line, so they still
// work when the row that asked is gone. Counts in the texts are taken now, while the "Select all"
// actions read the cart again when chosen.
std::vector<LineMenuEntry> lineContextMenu(const store::OrderBook& orders, CartScreenState& state, const CartItem& line,
                                           bool selected) {
    const std::vector<CartItem>& cart = orders.activeOrder().cart;
    const auto sameKind =
        std::count_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.kind == line.kind; });
    const QUuid id = line.id;
    std::vector<LineMenuEntry> entries;
    entries.push_back({selected ? QStringLiteral("Deselect") : QStringLiteral("Select"), false,
                       [&orders, &state, id] { selectCartLine(state, orders, id); }});
    // The count includes the line itself, so the entry appears once there is another of its kind:
    // with three products and one digital file in the cart, a product offers "Select all products
    // (3)" and the digital line offers nothing here.
    if (sameKind >= 2) {
        const CartLineKind kind = line.kind;
        entries.push_back({QStringLiteral("Select all %1 (%2)").arg(kindWords(kind)).arg(qint64(sameKind)), false,
                           [&orders, &state, kind] {
                               // Adds to what is selected already, unlike the entry for the whole
                               // cart, which replaces the set.
                               for (const CartItem& l : orders.activeOrder().cart)
                                   if (l.kind == kind) state.selectedCartIDs.insert(l.id);
                               state.notify();
                           }});
    }
    entries.push_back({QStringLiteral("Select all (%1)").arg(qint64(cart.size())), false, [&orders, &state] {
                           // Starting from an empty set drops ids that are no longer in the active
                           // cart.
                           IdSet all;
                           for (const CartItem& l : orders.activeOrder().cart) all.insert(l.id);
                           state.selectedCartIDs = std::move(all);
                           state.notify();
                       }});
    entries.push_back({});
    // Offered on a line that is part of a selection of two or more; for a single one the entry
    // below is enough.
    if (selected && state.selectedCartIDs.size() >= 2) {
        entries.push_back(
            {QStringLiteral("Remove %1 selected…").arg(qint64(state.selectedCartIDs.size())), true, [&state] {
                 // Nothing is removed here: this entry and the next record the wish in the state
                 // and announce it.
                 state.showRemoveSelected = true;
                 state.notify();
             }});
    }
    entries.push_back({QStringLiteral("Remove this item…"), true, [&state, line] {
                           state.pendingRemoval = line;
                           state.notify();
                       }});
    return entries;
}

// The line is copied, while the order book, catalogue, preferences and state are the caller's own
// and must outlive the row. m_line is set before the body runs because buildMiddle and buildRight
// read its kind.
CartLineRow::CartLineRow(store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                         platform::Preferences& preferences, CartScreenState& state, const CartItem& line, bool ticked,
                         QWidget* parent)
    : QWidget(parent),
      m_orders(orders),
      m_catalogue(catalogue),
      m_preferences(preferences),
      m_state(state),
      m_line(line),
      m_ticked(ticked) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(11);

    m_tick = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_tick->setToolTip(QStringLiteral("Select for bulk removal · shift-click for a range · Ctrl+click to add"));
    // Clicked, never tabbed to: Tab goes from a line's last field to the next line's first, not to the mark
    // that readies a line for removal.
    m_tick->setFocusPolicy(Qt::NoFocus);
    connect(m_tick, &QAbstractButton::clicked, this, [this] { selectCartLine(m_state, m_orders, m_line.id); });

    m_thumb = new CartThumb(8, this);
    m_thumb->setFixedSize(52, 52);
    m_thumb->setToolTip(QStringLiteral("Drag to reorder"));
    // The thumbnail is the drag handle: its mouse events pass through eventFilter, which starts
    // the drag.
    m_thumb->installEventFilter(this);

    row->addWidget(m_tick, 0, Qt::AlignVCenter);
    row->addWidget(m_thumb, 0, Qt::AlignVCenter);
    row->addWidget(buildMiddle(), 1, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    row->addWidget(buildRight(), 0, Qt::AlignVCenter);

    // The line's total and currency symbol read the currency.
    connect(&m_catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &CartLineRow::showLine);
    // This signal does not refresh the tick; that comes from outside through setTicked.
    connect(&m_state, &CartScreenState::changed, this, &CartLineRow::followState);
    connect(&m_state.presenter, &display::PresentationController::isPresentingChanged, this,
            &CartLineRow::showDisplayButton);
    // Whether a customer screen exists can change under the row: a screen plugged in or out, or the choice.
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, this,
            &CartLineRow::showDisplayButton);
    connect(&m_catalogue, &store::StudioCatalogue::singleScreenOnlyChanged, this, &CartLineRow::showDisplayButton);
    connect(&m_catalogue, &store::StudioCatalogue::selectedDisplayIDChanged, this, &CartLineRow::showDisplayButton);

    // Must follow both builders, since it fills the widgets they made. It ends by setting the
    // display button too, which leaves the tick to be drawn separately.
    showLine();
    showTick();
}

CartLineRow::~CartLineRow() {
    // The popover says it closed when it is deleted, which would otherwise happen after this row's members.
    if (m_notesPopover) {
        // Cuts the closed handler off before the deletion, so a row deleted with its notes open
        // leaves notesItemID as it was instead of clearing it and notifying from a half-destroyed
        // row.
        m_notesPopover->disconnect(this);
        delete m_notesPopover;
    }
}

// Fills either m_name and m_description (custom line) or m_title and m_subtitle (other kinds); the
// other pair stays unset, and showLine and tabOrder rely on that.
QWidget* CartLineRow::buildMiddle() {
    auto* column = new QWidget(this);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    const QFont titleFont = ui::textFont(ui::TextStyle::Callout, QFont::Medium);
    if (isCustom(m_line)) {
        auto* box = new EditBox(QStringLiteral("Item name"), titleFont, ui::colors::label(), column);
        m_name = box->field;
        // textEdited is sent for the person's typing and not for setText, so showLine can refresh
        // the field without the value being written back to the order book.
        connect(m_name, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_orders.setCartLineTitle(text, m_line.id); });
        titleRow->addWidget(box, 1);
    } else {
        m_title = ui::makeLabel({}, titleFont, ui::colors::label(), column);
        m_title->setTextFormat(Qt::PlainText);
        titleRow->addWidget(m_title);
    }
    m_notesButton = iconButton(column);
    // The click only names the line in the state. The popover opens when the changed signal
    // reaches showNotesPopover, the same path as when other code sets notesItemID.
    connect(m_notesButton, &QAbstractButton::clicked, this, [this] {
        m_state.notesItemID = m_line.id;
        m_state.notify();
    });
    m_displayButton = iconButton(column);
    connect(m_displayButton, &QAbstractButton::clicked, this,
            [this] { CartCustomerDisplay(m_orders, m_catalogue, m_preferences, m_state).toggle(m_line); });
    titleRow->addWidget(m_notesButton);
    titleRow->addWidget(m_displayButton);
    titleRow->addStretch();
    rows->addLayout(titleRow);

    if (isCustom(m_line)) {
        auto* box = new EditBox(QStringLiteral("Add a description (optional)"), ui::textFont(ui::TextStyle::Caption),
                                ui::colors::secondaryLabel(), column);
        m_description = box->field;
        connect(m_description, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_orders.setCartLineSubtitle(text, m_line.id); });
        rows->addWidget(box);
    } else {
        m_subtitle = textLabel(ui::TextStyle::Caption, ui::colors::secondaryLabel(), column);
        rows->addWidget(m_subtitle);
    }
    m_detail = textLabel(ui::TextStyle::Caption2, ui::colors::tertiaryLabel(), column, 2);
    rows->addWidget(m_detail);
    m_notes = textLabel(ui::TextStyle::Caption, ui::colors::secondaryLabel(), column, 3);
    QFont italic = m_notes->font();
    italic.setItalic(true);
    m_notes->setFont(italic);
    m_notes->setContentsMargins(0, 2, 0, 0);
    // The top margin of 2 counts towards the label's height, so the limit grows by the same 2;
    // with a line spacing of 15 it goes from 45 to 47. Otherwise the third line would lose its
    // lowest pixels.
    m_notes->setMaximumHeight(m_notes->maximumHeight() + 2);
    rows->addWidget(m_notes);
    return column;
}

QWidget* CartLineRow::buildRight() {
    auto* column = new QWidget(this);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    m_total = textLabel(ui::TextStyle::Headline, ui::colors::label(), column);
    m_total->setFont(ui::textFont(ui::TextStyle::Headline, QFont::DemiBold));
    rows->addWidget(m_total, 0, Qt::AlignRight);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    auto* price = new QHBoxLayout;
    price->setSpacing(3);
    if (isCustom(m_line)) {
        m_sign = iconButton(column);
        m_sign->setSymbol(QStringLiteral("plusminus"));
        // Negates the price the row last received: 12.50 becomes -12.50, and a second click on the
        // updated row turns it back. The tint and tooltip follow when the new line arrives through
        // setLine.
        connect(m_sign, &QAbstractButton::clicked, this,
                [this] { m_orders.setCartLinePrice(-m_line.price, m_line.id); });
        price->addWidget(m_sign);
    }
    m_currency = textLabel(ui::TextStyle::Callout, ui::colors::secondaryLabel(), column);
    price->addWidget(m_currency);
    m_price = new CartPriceField(
        m_line.price, isCustom(m_line), [this](double value) { m_orders.setCartLinePrice(value, m_line.id); }, column);
    price->addWidget(m_price);
    controls->addLayout(price);
    m_quantity = new ui::Stepper({}, ui::textFont(ui::TextStyle::Callout), column);
    // The stepper reports only a direction; stepQuantity works out the new quantity, or asks about
    // removal instead.
    connect(m_quantity, &ui::Stepper::stepped, this, &CartLineRow::stepQuantity);
    controls->addWidget(m_quantity);
    rows->addLayout(controls);
    return column;
}

// Fields come first in reading order, then the remaining widgets that take focus. A custom line
// starts with name, description, price and quantity; another line has no name or description field
// and starts with the price.
std::vector<QWidget*> CartLineRow::tabOrder() const {
    std::vector<QWidget*> order;
    for (QWidget* field : std::initializer_list<QWidget*>{m_name, m_description, m_price, m_quantity})
        if (field) order.push_back(field);
    // The buttons after the fields, as they stand.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus && std::find(order.begin(), order.end(), child) == order.end() &&
            std::none_of(order.begin(), order.end(),
                         [child](const QWidget* field) { return field->isAncestorOf(child); }))
            order.push_back(child);
    return order;
}

// The panel is made without a parent, and the caller hands it to the popover. It also sets
// m_notesEditor, which showNotesPopover uses from then on.
QWidget* CartLineRow::buildNotesEditor() {
    auto* panel = new QWidget;
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(8);
    rows->addWidget(textLabel(ui::TextStyle::Caption, ui::colors::secondaryLabel(), panel));
    auto* heading = static_cast<QLabel*>(rows->itemAt(0)->widget());
    heading->setText(QStringLiteral("Notes"));
    heading->setFont(ui::textFont(ui::TextStyle::Caption, QFont::DemiBold));
    m_notesEditor = new QPlainTextEdit(panel);
    m_notesEditor->setPlaceholderText(QStringLiteral("Notes for this line…"));
    m_notesEditor->setFixedWidth(260);
    ui::holdToLongestText(*m_notesEditor->document(), QStringLiteral("A cart line's notes"));
    // Filled before textChanged is connected, so showing the stored notes does not count as an
    // edit.
    m_notesEditor->setPlainText(m_line.notes);
    // Three lines at first, growing with the text up to six.
    const auto fit = [editor = m_notesEditor] {
        // For a plain text edit the document's height is a number of lines, not pixels. An empty
        // text counts 1 and is raised to 3, and ten lines are held at 6. With a line spacing of
        // 16, a frame of 1 and a document margin of 4, the editor is 58 pixels high at three lines
        // and 106 at six.
        const int lines = std::clamp(int(editor->document()->size().height()), 3, 6);
        const int margins = 2 * (editor->frameWidth() + int(editor->document()->documentMargin()));
        editor->setFixedHeight(lines * editor->fontMetrics().lineSpacing() + margins);
    };
    fit();
    connect(m_notesEditor, &QPlainTextEdit::textChanged, this, [this, fit] {
        // Each keystroke resizes the editor and stores the whole text, so closing the popover has
        // nothing left to save.
        fit();
        m_orders.setCartLineNotes(m_notesEditor->toPlainText(), m_line.id);
    });
    rows->addWidget(m_notesEditor);
    return panel;
}

// Also receives the row's own edits on their way back. A typed title returns equal to what the
// field holds, so keepText leaves the cursor alone. Handlers read m_line.id when they run and so
// act on the line set last.
void CartLineRow::setLine(const CartItem& line) {
    if (line == m_line) return;
    m_line = line;
    showLine();
}

void CartLineRow::setTicked(bool ticked) {
    if (ticked == m_ticked) return;
    m_ticked = ticked;
    showTick();
}

// Runs for any change of the shared state, including those about other lines, so both calls must
// be harmless when nothing differs for this row.
void CartLineRow::followState() {
    showNotesPopover();
    showDisplayButton();
}

void CartLineRow::showTick() {
    m_tick->setSymbol(m_ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    m_tick->setTint(m_ticked ? ui::colors::accent() : ui::colors::quaternaryLabel());
}

// Rewrites the widgets from m_line without comparing old values, because it also runs when the
// pricing settings change and the line itself does not.
void CartLineRow::showLine() {
    const CartItem& line = m_line;
    m_thumb->setSource(line.thumbnailPath, cartLineIcon(line));
    if (m_name) keepText(m_name, line.title);
    if (m_title) m_title->setText(line.title);
    if (m_description) keepText(m_description, line.subtitle);
    // A hidden label takes no room in the layout, so the row's height depends on which of its
    // texts are present.
    if (m_subtitle) {
        m_subtitle->setText(line.subtitle);
        m_subtitle->setVisible(!line.subtitle.isEmpty());
    }
    m_detail->setText(line.detail);
    m_detail->setVisible(!line.detail.isEmpty());
    m_notes->setText(line.notes);
    m_notes->setVisible(!line.notes.isEmpty());

    const bool hasNotes = !line.notes.isEmpty();
    m_notesButton->setSymbol(hasNotes ? QStringLiteral("note.text") : QStringLiteral("square.and.pencil"));
    m_notesButton->setTint(hasNotes ? ui::colors::accent() : ui::colors::tertiaryLabel());
    m_notesButton->setToolTip(hasNotes ? QStringLiteral("Edit notes") : QStringLiteral("Add notes"));

    const AppSettings& settings = m_catalogue.settings();
    // A price of 12.50 at quantity 3 shows a total of 37.50; a credit of -5 at quantity 2 shows
    // -10.
    m_total->setText(settings.formatCurrency(line.price * static_cast<double>(line.quantity)));
    m_currency->setText(settings.currencySymbol());
    m_price->setPrice(line.price);
    // Present on custom lines alone. A price below zero counts as a credit; zero has no sign to
    // flip, so the button is disabled.
    if (m_sign) {
        const bool credit = line.price < 0;
        m_sign->setTint(credit ? ui::colors::red() : ui::colors::secondaryLabel());
        m_sign->setEnabled(line.price != 0);
        m_sign->setToolTip(credit ? QStringLiteral("This line is a discount/credit — click to make it a charge")
                                  : QStringLiteral("Flip the sign (make it a discount/credit)"));
    }
    m_quantity->setText(QStringLiteral("Qty %1").arg(qint64(line.quantity)));
    showDisplayButton();
}

// Works everything out afresh from the current state, so the signals that lead here need not say
// what changed.
void CartLineRow::showDisplayButton() {
    const CartCustomerDisplay display(m_orders, m_catalogue, m_preferences, m_state);
    const bool shown = display.isShown(m_line.id);
    m_displayButton->setSymbol(display.buttonSymbol(m_line));
    m_displayButton->setTint(shown ? ui::colors::accent() : ui::colors::tertiaryLabel());
    m_displayButton->setEnabled(display.canShow(m_line));
    m_displayButton->setToolTip(display.buttonHelp(m_line));
}

// Brings the popover into step with notesItemID, which when empty matches no line. Doing nothing
// when the two agree also stops the loop that would arise as opening or closing leads to further
// changed signals.
void CartLineRow::showNotesPopover() {
    const bool wanted = m_state.notesItemID == m_line.id;
    const bool open = m_notesPopover && m_notesPopover->isOpen();
    if (wanted == open) return;
    // Here the popover is open, since wanted and open differ, so the pointer is not null.
    if (!wanted) {
        m_notesPopover->close();
        return;
    }
    if (!m_notesPopover) {
        m_notesPopover = new ui::Popover(this);
        m_notesPopover->setContent(buildNotesEditor());
        connect(m_notesPopover, &ui::Popover::closed, this, [this] {
            // When the notes moved to another line, notesItemID already names that line and must
            // stay. It is cleared only when this row's popover closes while the state still names
            // this line, as when the person dismisses it.
            if (m_state.notesItemID != m_line.id) return;
            m_state.notesItemID.reset();
            m_state.notify();
        });
    } else if (m_notesEditor->toPlainText() != m_line.notes) {
        // The popover and its editor are kept between openings, so the text may be out of date.
        // Blocking the signals keeps this reload from being written to the order book as an edit.
        const QSignalBlocker quiet(m_notesEditor);
        m_notesEditor->setPlainText(m_line.notes);
    }
    m_notesPopover->showFor(m_notesButton, Qt::BottomEdge);
    m_notesEditor->setFocus();
}

// Any direction not above zero counts as down. From 3 a step down gives 2; from 1 the quantity
// stays and the line becomes the pending removal, so this path does not write a quantity of 0.
void CartLineRow::stepQuantity(int direction) {
    if (direction > 0) {
        m_orders.setCartLineQuantity(store::cart::steppedQuantity(m_line.quantity, 1), m_line.id);
    } else if (m_line.quantity >= 2) {
        m_orders.setCartLineQuantity(m_line.quantity - 1, m_line.id);
    } else {
        // The last piece: ask before the line goes.
        m_state.pendingRemoval = m_line;
        m_state.notify();
    }
}

void CartLineRow::openContextMenu(const QPoint& globalPos) {
    std::vector<LineMenuEntry> entries = lineContextMenu(m_orders, m_state, m_line, m_ticked);
    // Without a parent: an entry may end with this row deleted (its line removed) while the menu still unwinds.
    QMenu menu;
    for (LineMenuEntry& entry : entries) {
        if (entry.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.text);
        // The action is moved into the connection, so it lasts as long as the menu does and no
        // longer depends on the entries.
        QObject::connect(action, &QAction::triggered, &menu, [run = std::move(entry.run)] { run(); });
    }
    // Blocks until the menu closes. Code added after it must not touch the row's members, as the
    // row may be gone by then.
    menu.exec(globalPos);
}

// A press is noted and still passed on; only the move that starts a drag is swallowed.
bool CartLineRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_thumb) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) m_pressAt = press->position().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The distance is the sum of the horizontal and vertical moves: with a start distance of
        // 10, a press at (20, 20) becomes a drag at (26, 24), as 6 + 4 reaches 10. Smaller moves
        // stay a click.
        if (move->buttons().testFlag(Qt::LeftButton) &&
            (move->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            startDrag();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The dragged line is announced before exec, which does not return until the drag is over; set
// later, it would be missing while the person drags.
void CartLineRow::startDrag() {
    m_state.draggingCartItem = m_line;
    m_state.notify();
    auto* mime = new QMimeData;
    mime->setText(json::uuidText(m_line.id));
    // Qt disposes of the drag object once it is done, and the drag owns the mime data, so neither
    // is deleted here.
    auto* drag = new QDrag(m_thumb);
    drag->setMimeData(mime);
    drag->setPixmap(m_thumb->grab());
    // The press point is in the thumbnail's coordinates, so the picture stays under the pointer at
    // the spot where it was gripped.
    drag->setHotSpot(m_pressAt);
    // Taken before exec because its event loop can handle changes that delete this row; what
    // follows uses these two locals and no member.
    CartScreenState& state = m_state;
    const QUuid id = m_line.id;
    drag->exec(Qt::MoveAction);
    // A drag that ends outside every row (or is cancelled) has no drop to clear the dragged line: the row
    // would stay dimmed.
    if (state.draggingCartItem && state.draggingCartItem->id == id) {
        state.draggingCartItem.reset();
        state.notify();
    }
}

}  // namespace corvane::cart
