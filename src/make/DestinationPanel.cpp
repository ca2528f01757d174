// Step 3 of the "Export files" tab (the destination, the folder name and its preview) and the make row.

#include "make/FilesTabPanels.h"
#include "make/MakeControls.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/ElidedLabel.h"
#include "ui/Labels.h"
#include "ui/Popover.h"
#include "ui/Shapes.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::make {

namespace colors = ui::colors;
using ui::TextStyle;

namespace {

// Dims the whole line through an opacity effect, so the divider keeps its own colour. The divider
// comes back without a parent; the layout it is added to gives it one, and the effect is deleted
// along with it.
QWidget* destinationFaintDivider() {
    auto* divider = new ui::Divider(Qt::Horizontal);
    auto* dim = new QGraphicsOpacityEffect(divider);
    dim->setOpacity(0.4);
    divider->setGraphicsEffect(dim);
    return divider;
}

/// A capsule badge of caption-2 text on the quaternary fill ("preview", "12 files").
QLabel* destinationCapsule(const QString& text, int horizontal, int vertical) {
    // The margins go on before the height is measured below, so the padding counts towards the
    // corner radius. The radius is half the height in whole numbers: a size hint of 17 gives 8.
    // Measured the other way round, the radius would fit the bare text and the ends would not be
    // round.
    auto* badge = ui::makeLabel(text, ui::textFont(TextStyle::Caption2, QFont::Medium), colors::tertiaryLabel());
    badge->setContentsMargins(horizontal, vertical, horizontal, vertical);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(colors::quaternaryLabel().name(QColor::HexArgb))
                             .arg((badge->sizeHint().height()) / 2));
    return badge;
}

/// The preview box's ground: coral at 6 % with a 1-point coral line at 18 %, corner 11.
class PreviewGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1-point pen is centred on the path, so the path sits half a point inside the widget.
        // In a box 100 wide it runs from 0.5 to 99.5 and the line covers 0 to 100; without the
        // inset its outer half would be clipped.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = ui::continuousRoundedRect(r, 11);
        // The fill goes first, so the line is drawn over it and is not tinted by it.
        painter.fillPath(path, colors::withOpacity(coral(), 0.06));
        painter.setPen(QPen(colors::withOpacity(coral(), 0.18), 1));
        painter.drawPath(path);
    }
};

/// One preview row: the symbol (folder, document or photo), the label and, with a count, its badge.
QWidget* destinationPreviewRow(const PreviewRow& row) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    // The trailing slash is tested before the count, so a folder row keeps the folder symbol even
    // when it also carries a count. A row with a count and no slash gets the photo, and a row with
    // neither gets the document.
    const QString symbol = row.label.endsWith(QLatin1Char('/')) ? QStringLiteral("folder")
                           : row.count                          ? QStringLiteral("photo")
                                                                : QStringLiteral("doc");
    auto* icon = new ui::SymbolIcon(symbol, 10, colors::withOpacity(coral(), 0.8));
    icon->setFixedWidth(14);
    layout->addWidget(icon);
    layout->addWidget(ui::makeLabel(row.label, ui::textFont(TextStyle::Caption), colors::secondaryLabel()));
    // The test is whether a count is present, not what it is: a count of 0 still gets a badge,
    // while a row without one gets none.
    if (row.count) layout->addWidget(destinationCapsule(countedNoun(*row.count, QStringLiteral("file")), 6, 1));
    layout->addStretch(1);
    return line;
}

// Used when the stored settings are shown in a box. `toggled` also fires for changes made by code,
// so without the blocker a redraw would write the value it has just read back into the settings.
// The blocker ends with this function, and the next click is reported again.
void setCheckedSilently(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// Setting a line edit's text moves its cursor to the end and clears its undo history. Each typed
// letter goes into the settings and returns here through `update`; as the text is then already
// equal, the field is left alone and typing in the middle of a word goes on undisturbed.
void setTextKeepingCursor(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

// Builds the widgets once, from top to bottom, and fills in none of the stored values: checks,
// texts and visibility come with the first `update`. The two build functions create the fields,
// the date tip and the preview that `update` and `isDateTipOpen` use without a null check, so both
// calls must stay in here.
DestinationPanel::DestinationPanel(Edits edits, QWidget* parent) : QWidget(parent), m_edits(std::move(edits)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_sameAsSource = new QCheckBox(QStringLiteral("Inside the source folder"));
    // The new state is captured by value, so the change handed to the settings callback does not
    // depend on this slot still running.
    connect(m_sameAsSource, &QCheckBox::toggled, this,
            [this](bool on) { m_edits.settings([on](AppSettings& s) { s.makeDestSameAsSource = on; }); });
    column->addWidget(m_sameAsSource);

    // Symbol, path and button share one widget so that `update` can hide them together when the
    // folder goes inside the source folder.
    m_destinationRow = new QWidget;
    auto* row = new QHBoxLayout(m_destinationRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolIcon(QStringLiteral("folder"), 14, colors::secondaryLabel()));
    m_destinationText = new ui::ElidedLabel({}, TextStyle::Callout, colors::secondaryLabel());
    // The stretch gives the path the spare width of the row and keeps the button at its end.
    row->addWidget(m_destinationText, 1);
    auto* choose = new ui::Button(QStringLiteral("Choose…"));
    connect(choose, &QAbstractButton::clicked, this, [this] { m_edits.chooseDestination(); });
    row->addWidget(choose);
    column->addWidget(m_destinationRow);

    column->addWidget(destinationFaintDivider());
    column->addWidget(buildFolderNameSection());
    column->addWidget(buildPreviewBox());
    column->addWidget(destinationFaintDivider());
    m_reveal = new QCheckBox(QStringLiteral("Reveal in Files when done"));
    connect(m_reveal, &QCheckBox::toggled, this,
            [this](bool on) { m_edits.settings([on](AppSettings& s) { s.makeRevealInFinder = on; }); });
    column->addWidget(m_reveal);
}

QWidget* DestinationPanel::buildFolderNameSection() {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        ui::makeLabel(QStringLiteral("Folder name"), ui::textFont(TextStyle::Caption), colors::secondaryLabel()));
    auto* fields = new QHBoxLayout;
    m_template = new QLineEdit;
    m_template->setPlaceholderText(QStringLiteral("{customer} {label}"));
    m_template->setAccessibleName(QStringLiteral("Folder name"));
    // `textEdited` fires for the person's typing but not for `setText`, so text that `update` puts
    // into the field is not written back. This is why the two fields need no signal blocker,
    // unlike the check boxes.
    connect(m_template, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_edits.settings([text](AppSettings& s) { s.makeFolderTemplate = text; }); });
    fields->addWidget(m_template, 1);
    fields->addWidget(
        ui::makeLabel(QStringLiteral("Label"), ui::textFont(TextStyle::Caption), colors::secondaryLabel()));
    m_label = new QLineEdit;
    m_label->setPlaceholderText(QStringLiteral("Order"));
    m_label->setAccessibleName(QStringLiteral("Label"));
    m_label->setFixedWidth(110);
    connect(m_label, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_edits.settings([text](AppSettings& s) { s.makeLabel = text; }); });
    fields->addWidget(m_label);
    column->addLayout(fields);

    auto* tags = new QHBoxLayout;
    tags->setSpacing(4);
    tags->addWidget(ui::makeLabel(QStringLiteral("Merge tags: {date} · {customer} · {label}"),
                                  ui::textFont(TextStyle::Caption2), colors::tertiaryLabel()));
    // The button has a symbol and no text, so the accessible name set below is what a screen
    // reader can announce.
    auto* info = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Small);
    info->setSymbol(QStringLiteral("info.circle"));
    info->setTint(colors::secondaryLabel());
    info->setAccessibleName(QStringLiteral("Custom date format"));
    tags->addWidget(info);
    tags->addStretch(1);
    column->addLayout(tags);

    m_dateTip = new ui::Popover(this);
    auto* tip = new QWidget;
    // The fixed width gives the word-wrapped note at the bottom a line length to break at.
    tip->setFixedWidth(240);
    auto* tipColumn = new QVBoxLayout(tip);
    tipColumn->setContentsMargins(12, 12, 12, 12);
    tipColumn->setSpacing(6);
    tipColumn->addWidget(ui::makeLabel(QStringLiteral("Custom date format"),
                                       ui::textFont(TextStyle::Subheadline, QFont::DemiBold), colors::label()));
    tipColumn->addWidget(ui::makeLabel(QStringLiteral("Set a date format inline, e.g."),
                                       ui::textFont(TextStyle::Caption), colors::secondaryLabel()));
    QFont mono = ui::textFont(TextStyle::Caption);
    mono.setFamily(QStringLiteral("monospace"));
    // The hint lets font matching fall back to another fixed-pitch font where no family of that
    // name is found.
    mono.setStyleHint(QFont::Monospace);
    tipColumn->addWidget(ui::makeLabel(QStringLiteral("{date:dd-MM-yyyy}"), mono, colors::label()));
    auto* note = ui::makeLabel(
        QStringLiteral("Any standard date pattern works (dd, MM, yyyy, MMM…). Plain {date} uses yyyy-MM-dd."),
        ui::textFont(TextStyle::Caption2), colors::tertiaryLabel());
    note->setWordWrap(true);
    tipColumn->addWidget(note);
    m_dateTip->setContent(tip);
    // The same button opens and closes the tip, depending on whether it is open at the click.
    connect(info, &QAbstractButton::clicked, this, [this, info] {
        if (m_dateTip->isOpen())
            m_dateTip->close();
        else
            m_dateTip->showFor(info, Qt::RightEdge);
    });
    return section;
}

bool DestinationPanel::isDateTipOpen() const { return m_dateTip->isOpen(); }

QWidget* DestinationPanel::buildPreviewBox() {
    m_preview = new PreviewGround;
    auto* column = new QVBoxLayout(m_preview);
    column->setContentsMargins(13, 13, 13, 13);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(new ui::SymbolIcon(QStringLiteral("folder.fill"), 14, coral()));
    // Empty until `update` sets the folder name; the path below it is filled the same way.
    m_previewName = ui::makeLabel({}, ui::textFont(TextStyle::Callout, QFont::DemiBold), colors::label());
    header->addWidget(m_previewName, 1);
    header->addWidget(destinationCapsule(QStringLiteral("preview"), 7, 2));
    column->addLayout(header);
    m_previewPath = new ui::ElidedLabel({}, TextStyle::Caption2, colors::tertiaryLabel());
    column->addWidget(m_previewPath);
    // The rows have a layout of their own, so `fillPreview` can empty it completely without
    // touching the header and the path above.
    m_previewRows = new QVBoxLayout;
    m_previewRows->setContentsMargins(4, 0, 0, 0);
    m_previewRows->setSpacing(5);
    column->addLayout(m_previewRows);
    return m_preview;
}

// Rebuilds the rows only when they differ from those on screen, as `update` runs far more often
// than they change. The comparison relies on `==` of `PreviewRow`: a field that is shown but not
// compared there would leave an old row standing.
void DestinationPanel::fillPreview(const std::vector<PreviewRow>& rows) {
    // `m_rowsShown` tells "never filled" from "filled with no rows". Both lists start out empty,
    // so without the flag a first call with no rows would count as unchanged and the "Nothing
    // selected" line would never appear.
    if (m_rowsShown && rows == m_shownRows) return;
    m_rowsShown = true;
    m_shownRows = rows;
    // `takeAt` returns null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted, the widget first because it is reached through the
    // item.
    while (QLayoutItem* item = m_previewRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (rows.empty())
        m_previewRows->addWidget(ui::makeLabel(QStringLiteral("Nothing selected to copy."),
                                               ui::textFont(TextStyle::Caption), colors::tertiaryLabel()));
    for (const PreviewRow& row : rows) m_previewRows->addWidget(destinationPreviewRow(row));
}

// Shows the stored values without triggering an edit: the boxes are set with their signals
// blocked, and the fields report only typing.
void DestinationPanel::update(const OrderFolderInputs& in, const QString& folderName,
                              const std::optional<QString>& destination) {
    const AppSettings& s = in.settings;
    setCheckedSilently(m_sameAsSource, s.makeDestSameAsSource);
    setCheckedSilently(m_reveal, s.makeRevealInFinder);
    m_destinationRow->setVisible(!s.makeDestSameAsSource);
    // The path is optional and may be read only when present; otherwise a fixed text in the weaker
    // colour takes its place.
    const bool stored = s.makeDestinationPath.has_value();
    m_destinationText->setFullText(stored ? *s.makeDestinationPath : QStringLiteral("No destination chosen"));
    m_destinationText->setColor(stored ? colors::label() : colors::secondaryLabel());
    setTextKeepingCursor(m_template, s.makeFolderTemplate);
    setTextKeepingCursor(m_label, s.makeLabel);
    // Without a destination the box is hidden and the rest is skipped. Its old name, path and rows
    // stay in place unseen; `m_shownRows` still matches those rows, so the comparison in
    // `fillPreview` holds when a destination returns.
    m_preview->setVisible(destination.has_value());
    if (!destination) return;
    m_previewName->setText(folderName);
    m_previewPath->setFullText(*destination);
    fillPreview(previewRows(in, folderName));
}

// Both callbacks are connected as they are, so both must be set: calling an empty `std::function`
// throws.
MakeActionRow::MakeActionRow(std::function<void()> make, std::function<void()> cancel, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    // The spinner and the symbol share the place before the text; `update` shows one of them at a
    // time.
    m_spinner = new ui::ProgressSpinner(14, colors::secondaryLabel());
    status->addWidget(m_spinner);
    m_symbol = new ui::SymbolIcon(QStringLiteral("info.circle"), 14, colors::tertiaryLabel());
    status->addWidget(m_symbol);
    m_status = ui::makeLabel({}, ui::textFont(TextStyle::Callout), colors::tertiaryLabel());
    status->addWidget(m_status);
    row->addLayout(status);
    // Takes up the spare width, which keeps the buttons at the far end whatever the length of the
    // status.
    row->addStretch(1);
    m_cancel = new ui::Button(QStringLiteral("Cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, cancel);
    row->addWidget(m_cancel);
    m_make = new MakeFolderButton;
    connect(m_make, &QAbstractButton::clicked, this, make);
    row->addWidget(m_make);
}

// Running is tested first and outranks `ready`: with both true the row shows the progress and
// Cancel, and Make stays disabled, so a second run cannot be started from the button. `message` is
// read only when the row is neither running nor ready.
void MakeActionRow::update(bool running, bool ready, const QString& message, const QString& progress) {
    m_spinner->setVisible(running);
    m_symbol->setVisible(!running);
    m_cancel->setVisible(running);
    m_make->setEnabled(ready && !running);
    // Works on a copy that is set back once at the end. Each branch must choose a colour, or the
    // text would keep that of the state before.
    QPalette palette = m_status->palette();
    if (running) {
        m_status->setText(progress);
        palette.setColor(QPalette::WindowText, colors::secondaryLabel());
    } else if (!ready) {
        m_symbol->setName(QStringLiteral("info.circle"));
        m_symbol->setColor(colors::tertiaryLabel());
        m_status->setText(message);
        palette.setColor(QPalette::WindowText, colors::tertiaryLabel());
    } else {
        // The symbol's name and colour are set in both idle branches, because it still carries the
        // look of the last idle state when a run ends.
        m_symbol->setName(QStringLiteral("checkmark.circle.fill"));
        m_symbol->setColor(colors::green());
        m_status->setText(QStringLiteral("Ready to create this folder"));
        palette.setColor(QPalette::WindowText, colors::secondaryLabel());
    }
    m_status->setPalette(palette);
}

QString MakeActionRow::statusText() const { return m_status->text(); }

}  // namespace corvane::make
