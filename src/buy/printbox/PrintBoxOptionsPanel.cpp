/*
 * Builds the controls for a print-box design and keeps them in step with it. A user's pick copies
 * the design out of BuyState, changes one field and stores the whole copy. The change signal then
 * brings refresh(), which reads the design and its current type again and sets rows, selections
 * and visibility. No choice is remembered in the panel, so a column that is hidden for one type
 * shows the design's present value when it comes back.
 */
#include "buy/printbox/PrintBoxOptionsPanel.h"

#include "buy/state/ProductSettings.h"
#include "buy/controls/ProductControls.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/controls/AlbumColourField.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/OptionsAndWording.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "platform/ShownText.h"
#include "store/StudioCatalogue.h"
#include "ui/FlowLayout.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::buy {

/// The one colour of a type that offers a single colour: its swatch (the hex colour) and its name.
class SingleColourSwatch : public QWidget {
public:
    using QWidget::QWidget;
    void setColour(AlbumColour colour) {
        // The parameter is a copy, so dropping the texture here leaves the caller's colour as it
        // was.
        colour.texture.clear();
        m_colour = std::move(colour);
        // The size hint depends on the name's width, so the layout must ask for it again as well
        // as repaint.
        updateGeometry();
        update();
    }
    QString name() const { return m_colour.name; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(ui::textFont(ui::TextStyle::Callout));
        // Swatch, gap, name and 2 points to spare: a name 60 wide gives 22 + 6 + 60 + 2 = 90. The
        // font must be the one paintEvent() uses, where the name starts at 28 and so has 62 left.
        return QSize(22 + 6 + metrics.horizontalAdvance(platform::lineShown(m_colour.name)) + 2, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The swatch is centred in height: in a widget 30 high its top is at 4.
        paintColourSwatch(painter, QRectF(0, (height() - 22) / 2.0, 22, 22), m_colour, 5,
                          ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.35));
        painter.setFont(ui::textFont(ui::TextStyle::Callout));
        painter.setPen(ui::colors::secondaryLabel());
        painter.drawText(QRectF(28, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         platform::shownPart(m_colour.name, width() - 28, Qt::ElideNone));
    }

private:
    AlbumColour m_colour;
};

PrintBoxOptionsPanel::PrintBoxOptionsPanel(const DesignerServices& services, QWidget* parent)
    : QWidget(parent), m_state(services.state) {
    BuyState& state = m_state;
    QVBoxLayout* stack = optionsPanelStack(this);

    const TypeAndSizePickers pickers = makeTypeAndSizePickers(QStringLiteral("Box"));
    m_typeColumn = pickers.typeColumn;
    m_typePicker = pickers.type;
    m_sizeColumn = pickers.sizeColumn;
    m_sizePicker = pickers.size;

    auto* colours = new QWidget;
    auto* colourStack = new QVBoxLayout(colours);
    colourStack->setContentsMargins(0, 0, 0, 0);
    m_colourField = new AlbumColourField;
    m_singleColour = new SingleColourSwatch;
    // Both widgets share the one captioned column; refresh() shows the field for two or more
    // colours and the swatch for exactly one.
    colourStack->addWidget(m_colourField, 0, Qt::AlignLeft);
    colourStack->addWidget(m_singleColour, 0, Qt::AlignLeft);
    m_colourColumn = captionedColumn(QStringLiteral("Colour"), colours);

    auto* logo = new QWidget;
    auto* logoStack = new QVBoxLayout(logo);
    logoStack->setContentsMargins(0, 0, 0, 0);
    m_logoCheck = new QCheckBox(QStringLiteral("Add logo to the box"));
    m_logoCheck->setFont(ui::textFont(ui::TextStyle::Callout));
    m_logoAlways = new ui::SymbolLabel(QStringLiteral("checkmark.seal"), QStringLiteral("Always included"),
                                       ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    logoStack->addWidget(m_logoCheck, 0, Qt::AlignLeft);
    logoStack->addWidget(m_logoAlways, 0, Qt::AlignLeft);
    m_logoColumn = captionedColumn(QStringLiteral("Logo"), logo);

    // The columns run on to a further row when the card is too narrow for them side by side.
    auto* columns = new ui::FlowLayout(24);
    for (QWidget* column : {m_typeColumn, m_sizeColumn, m_colourColumn, m_logoColumn}) columns->addWidget(column);
    stack->addLayout(columns);

    // The binding is made from the group's identifier when the callback is asked for it, so the
    // callback works for the groups of whichever type is current.
    m_optionsAndWording =
        new OptionsAndWording([this](const QUuid& groupID) { return printBoxOptionBinding(m_state, groupID); },
                              printBoxWordingAccess(m_state), this);
    stack->addWidget(m_optionsAndWording);
    stack->addStretch();

    // Reads the design afresh at each pick and stores it whole, so the fields that the pick does
    // not concern keep their latest values. The lambda holds only the panel's pointer and is
    // copied into each connection.
    auto edit = [this](auto change) {
        PrintBoxDesign box = m_state.printBox();
        change(box);
        m_state.setPrintBox(std::move(box));
    };
    // Only the type identifier is written here. The inner lambda may capture `id` by reference
    // because edit() runs it before returning. A follower installed by followTypeChanges() sees
    // the same change and applies the new type's defaults.
    connect(m_typePicker, &IdPicker::picked, this,
            [edit](const std::optional<QUuid>& id) { edit([&](PrintBoxDesign& box) { box.typeID = id; }); });
    connect(m_sizePicker, &IdPicker::picked, this,
            [edit](const std::optional<QUuid>& id) { edit([&](PrintBoxDesign& box) { box.sizeID = id; }); });
    connect(m_colourField, &AlbumColourField::picked, this,
            [edit](const QUuid& id) { edit([&](PrintBoxDesign& box) { box.colourID = id; }); });
    // The clicked signal comes from the user's action and not from setChecked(), so refresh() can
    // set the box without writing to the design.
    connect(m_logoCheck, &QCheckBox::clicked, this,
            [edit](bool on) { edit([&](PrintBoxDesign& box) { box.showLogo = on; }); });

    connect(&state, &BuyState::printBoxChanged, this, &PrintBoxOptionsPanel::refresh);
    followProductSettings(state.catalogue(), this, &PrintBoxOptionsPanel::refresh);
    // The signals only tell of later changes, so the first state is shown by hand, after all the
    // controls exist.
    refresh();
}

QWidget* PrintBoxOptionsPanel::singleColour() const { return m_singleColour; }

void PrintBoxOptionsPanel::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    const PrintBoxDesign& box = m_state.printBox();
    // Columns, rows and wording below all come from this one resolved type, so they agree with
    // each other within a refresh.
    const PrintBoxType type = currentPrintBoxType(m_state);

    // With a single type there is nothing to choose, so the column hides; its rows and selection
    // are set all the same.
    m_typeColumn->setVisible(settings.printBoxTypes.size() > 1);
    m_typePicker->setRows(namedItemPickerRows(std::span<const PrintBoxType>(settings.printBoxTypes)));
    m_typePicker->setSelection(box.typeID);
    m_sizeColumn->setVisible(!type.sizes.empty());
    m_sizePicker->setRows(sizePickerRows(type.sizes));
    m_sizePicker->setSelection(box.sizeID);

    m_colourColumn->setVisible(!type.colours.empty());
    // No colours hide the whole column, one shows the swatch and two or more show the field.
    m_colourField->setVisible(type.colours.size() >= 2);
    m_colourField->setColours(type.colours);
    m_colourField->setSelection(box.colourID);
    m_singleColour->setVisible(type.colours.size() == 1);
    // front() needs an entry, which the count of one ensures. Otherwise the swatch keeps its old
    // colour while hidden.
    if (type.colours.size() == 1) m_singleColour->setColour(type.colours.front());

    // A type without a logo path hides the column. With one, logoAlways decides between the fixed
    // label and the check box.
    m_logoColumn->setVisible(type.logoPath.has_value());
    m_logoAlways->setVisible(type.logoAlways);
    m_logoCheck->setVisible(!type.logoAlways);
    m_logoCheck->setChecked(box.showLogo);

    m_optionsAndWording->showFor(type.options, type.textFields);
}

}  // namespace corvane::buy
