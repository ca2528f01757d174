/*
 * Shows one colour list as swatches and edits it through the ColourListAccess it was given. Clicks
 * and typing change either the list or the selection shared with other editors; refresh() runs on
 * the catalogue's pricingSettingsChanged and on the selection's changed(), and brings the widgets
 * back in line with the list. No copy of the list is kept: a swatch's click knows only its
 * position, and the card acts on whichever colour selectedColour() finds at that moment.
 */
#include "settings/catalogue/ColourListEditor.h"

#include "model/Colour.h"
#include "settings/catalogue/TypeEditorParts.h"
#include "settings/kit/ListSection.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/FlowLayout.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::settings {

void ColourSelection::select(std::optional<QUuid> id) {
    m_id = id;
    // The signal goes out even when the id is the same as before. Each connected editor refreshes
    // on it, so a pick in one list also closes the card in another list that lacks the colour.
    Q_EMIT changed();
}

ColourSwatch::ColourSwatch(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }

void ColourSwatch::showColour(const AlbumColour& colour, bool selected, bool isDefault) {
    m_colour = parseHexColour(colour.hex);
    m_selected = selected;
    m_default = isDefault;
    setToolTip(colour.name);
    // A swatch has no text of its own, so the colour's name is what assistive tools can read out.
    setAccessibleName(colour.name);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(0, 0, 30, 30);
    painter.fillPath(ui::continuousRoundedRect(face, 6), m_colour);
    const double line = m_selected ? 2.5 : 0.5;
    painter.setPen(QPen(m_selected ? ui::colors::accent() : withAlpha(ui::colors::secondaryLabel(), 0.35), line));
    // A pen is centred on its path, so the path is moved in by half the line width to keep the
    // whole line inside the face: at 2.5 it runs from 1.25 to 28.75.
    painter.drawPath(ui::continuousRoundedRect(face.adjusted(line / 2, line / 2, -line / 2, -line / 2), 6));
    if (m_default) {
        // The star sits on a dark disc in the top trailing corner (inside the swatch, which clips).
        const QRectF disc(30 - 13, 0, 13, 13);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(Qt::black, 0.45));
        painter.drawEllipse(disc);
        // Two points of margin on each side leave the star a 9-point square within the 13-point
        // disc.
        ui::SymbolRegistry::instance().paint(painter, disc.adjusted(2, 2, -2, -2), QStringLiteral("star.fill"),
                                             QColor(255, 204, 0));
    }
}

AddColourTile::AddColourTile(QWidget* parent) : QAbstractButton(parent) {
    setToolTip(QStringLiteral("Add a colour"));
    setAccessibleName(QStringLiteral("Add a colour"));
    setCursor(Qt::PointingHandCursor);
}

void AddColourTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(withAlpha(ui::colors::secondaryLabel(), 0.5), 1);
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    // The half-point inset keeps the 1-point line within the 30-point tile: centred on 0.5, it
    // covers 0 to 1.
    painter.drawPath(ui::continuousRoundedRect(QRectF(0.5, 0.5, 29, 29), 6));
    ui::SymbolRegistry::instance().paint(painter, QRectF(8, 8, 14, 14), QStringLiteral("plus"),
                                         ui::colors::secondaryLabel());
}

ColourCard::ColourCard(QWidget* parent) : QWidget(parent) {
    m_well = new ui::ColourWell;
    m_well->setFixedWidth(44);
    m_well->setAccessibleName(QStringLiteral("Colour"));
    // Made without text or symbol, because both depend on the colour shown;
    // ColourListEditor::refresh() sets them.
    m_default = new ui::Button({}, ui::ButtonStyle::Borderless, ui::ControlSize::Small);
    m_name = new QLineEdit;
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setFixedWidth(200);
    m_remove = new ui::Button(QStringLiteral("Remove"), ui::ButtonStyle::Borderless, ui::ControlSize::Small);
    m_remove->setSymbol(QStringLiteral("trash"));
    m_remove->setDestructive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    // The widgets are created without a parent; adding them to this layout makes the card their
    // parent and owner.
    row->addWidget(m_well);
    row->addWidget(m_default);
    row->addWidget(m_name);
    row->addWidget(m_remove);
    row->addStretch(1);
}

void ColourCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ui::continuousRoundedRect(QRectF(rect()), 8), withAlpha(ui::colors::secondaryLabel(), 0.06));
}

// The selection is held by reference and must outlive the editor. The card's handlers look the
// selected colour up when they run, so they need no new connections when the selection moves.
ColourListEditor::ColourListEditor(store::StudioCatalogue& catalogue, ColourListAccess colours,
                                   ColourSelection& selection, DefaultOnRemove removeRule, QWidget* parent)
    : QWidget(parent), m_colours(std::move(colours)), m_selection(selection), m_removeRule(removeRule) {
    m_wrap = new QWidget;
    m_flow = new ui::FlowLayout(7, m_wrap);
    m_add = new AddColourTile;
    connect(m_add, &QAbstractButton::clicked, this, &ColourListEditor::addColour);
    m_flow->addWidget(m_add);

    m_card = new ColourCard;
    connect(m_card->m_well, &ui::ColourWell::colourPicked, this,
            [this](const QColor& picked) { editSelected([&](AlbumColour& c) { c.hex = hexColourString(picked); }); });
    // textEdited fires only for the user's typing, not when code sets the text, so filling the
    // field in refresh() does not come back as another edit.
    connect(m_card->m_name, &QLineEdit::textEdited, this,
            [this](const QString& name) { editSelected([&](AlbumColour& c) { c.name = name; }); });
    connect(m_card->m_default, &QAbstractButton::clicked, this, [this] {
        const AlbumColour* colour = selectedColour();
        if (!colour) return;
        // The id is copied before the edit, because the pointer leads into the list and may no
        // longer hold once the list changes.
        const QUuid id = colour->id;
        m_colours.edit([&](std::vector<AlbumColour>&, std::optional<QUuid>& def) { toggleDefaultColour(def, id); });
    });
    connect(m_card->m_remove, &QAbstractButton::clicked, this, [this] {
        const AlbumColour* colour = selectedColour();
        if (!colour) return;
        const QUuid id = colour->id;
        m_colours.edit([&](std::vector<AlbumColour>& list, std::optional<QUuid>& def) {
            removeColour(list, def, id, m_removeRule);
        });
        // The selection is cleared after the removal, which had to find the colour first. With no
        // id selected, every editor sharing the selection hides its card.
        m_selection.select(std::nullopt);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_wrap);
    column->addWidget(m_card);
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &ColourListEditor::refresh);
    connect(&m_selection, &ColourSelection::changed, this, &ColourListEditor::refresh);
    refresh();
}

void ColourListEditor::addColour() {
    const AlbumColour colour = newAlbumColour();
    m_colours.edit([&](std::vector<AlbumColour>& list, std::optional<QUuid>&) { list.push_back(colour); });
    // The colour is in the list before it is selected, so the refresh that the selection sets off
    // can find it and open its card.
    m_selection.select(colour.id);
}

const AlbumColour* ColourListEditor::selectedColour() const {
    const auto* list = m_colours.read();
    // A missing list is treated like an empty one. The pointer returned below leads into the list
    // itself, so use it before any edit and do not store it.
    if (!list || !m_selection.id()) return nullptr;
    for (const AlbumColour& colour : *list)
        if (colour.id == *m_selection.id()) return &colour;
    return nullptr;
}

void ColourListEditor::editSelected(const std::function<void(AlbumColour&)>& change) {
    const AlbumColour* colour = selectedColour();
    if (!colour) return;
    const QUuid id = colour->id;
    m_colours.edit([&](std::vector<AlbumColour>& list, std::optional<QUuid>&) {
        // The card edits the first colour with the id, as it shows it.
        const auto found = std::find_if(list.begin(), list.end(), [&](const AlbumColour& c) { return c.id == id; });
        // The search runs again on the list handed to the edit; if the id is not there, nothing is
        // changed.
        if (found != list.end()) change(*found);
    });
}

// Swatches are reused by position, and only the end of the row grows or shrinks: with five
// swatches and three colours the last two go, and the first three are repainted with whatever
// colours now hold those places.
void ColourListEditor::refresh() {
    const auto* list = m_colours.read();
    const std::size_t count = list ? list->size() : 0;
    while (m_swatches.size() > count) {
        ColourSwatch* swatch = m_swatches.back();
        m_swatches.pop_back();
        m_flow->removeWidget(swatch);
        swatch->hide();
        swatch->deleteLater();  // its own click may be what is running
    }
    while (m_swatches.size() < count) {
        auto* swatch = new ColourSwatch;
        const std::size_t index = m_swatches.size();
        // The position is captured and not the colour's id, since a swatch may show another colour
        // after a removal. The list is read afresh on the click and the position checked against
        // its present length.
        connect(swatch, &QAbstractButton::clicked, this, [this, index] {
            if (const auto* now = m_colours.read(); now && index < now->size()) m_selection.select(now->at(index).id);
        });
        // Swatches go before the add tile, which stays last.
        m_flow->removeWidget(m_add);
        // Taking the tile out and adding it again after the new swatch also keeps the flow's order
        // equal to that of m_swatches.
        m_flow->addWidget(swatch);
        m_flow->addWidget(m_add);
        m_swatches.push_back(swatch);
    }
    const std::optional<QUuid> defaultID = m_colours.defaultID();
    for (std::size_t i = 0; i < count; ++i) {
        const AlbumColour& colour = list->at(i);
        // An empty optional is never equal to an id, so without a selection or a default no swatch
        // is ringed or starred.
        m_swatches[i]->showColour(colour, m_selection.id() == colour.id, defaultID == colour.id);
    }
    const AlbumColour* selected = selectedColour();
    m_card->setVisible(selected != nullptr);
    // With nothing selected the hidden card keeps its old contents; they are replaced below before
    // it serves another colour.
    if (!selected) return;
    m_card->m_well->setColour(parseHexColour(selected->hex));
    const bool isDefault = defaultID == selected->id;
    m_card->m_default->setText(isDefault ? QStringLiteral("Default") : QStringLiteral("Set default"));
    m_card->m_default->setSymbol(isDefault ? QStringLiteral("star.fill") : QStringLiteral("star"));
    m_card->m_default->setTint(isDefault ? QColor(255, 204, 0) : ui::colors::accent());
    showText(m_card->m_name, selected->name);
}

}  // namespace corvane::settings
