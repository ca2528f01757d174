/*
 * Builds the editors for the framed and wall-art rate cards and the switch that lets collages use
 * the framed one. RateCardEditor and PriceBandRow serve both cards: a pointer to member says which
 * card of the settings they read and write, and a band is found by its id. Edits go through
 * editSettings, and pricingSettingsChanged makes each editor show the stored card again. An editor
 * makes its band rows through m_rows from the list of band ids, and refreshes the labels of
 * existing rows when that list needs no new ones.
 */
#include "settings/sections/RateCardsSection.h"

#include "model/AppSettings.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/fields/AddButton.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

QLabel* rateCardCaption(const QString& text) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
}

/// A divider at 40 % opacity.
QWidget* rateCardDivider() {
    auto* divider = new ui::Divider;
    // The effect fades this divider alone; the widget takes ownership of it in setGraphicsEffect.
    auto* faint = new QGraphicsOpacityEffect(divider);
    faint->setOpacity(0.4);
    divider->setGraphicsEffect(faint);
    return divider;
}

/// Runs `change` on the band `id` of `card` in one settings assignment; nothing once the band is gone.
void editRateCardBand(store::StudioCatalogue& catalogue, RateCardField card, const QUuid& id,
                      const std::function<void(PriceBand&)>& change) {
    // Checked before the edit, so a band that is gone causes no settings assignment. The search
    // inside the edit relies on this check: it dereferences its result without comparing it with
    // end().
    const auto& bands = (catalogue.settings().*card).bands;
    if (std::ranges::none_of(bands, [&](const PriceBand& b) { return b.id == id; })) return;
    catalogue.editSettings([&](AppSettings& s) {
        auto& stored = (s.*card).bands;
        change(*std::ranges::find_if(stored, [&](const PriceBand& b) { return b.id == id; }));
    });
}

// Connects a number field to one number of one band, `upTo` or `price` as `field` says: a reader,
// a writer and the settings to follow. Both functions look the band up by id on each call, so
// adding or removing other bands cannot make the field read or write the wrong one. The catalogue
// is held by reference and must outlive the binding.
ValueBinding rateCardBandBinding(store::StudioCatalogue& catalogue, RateCardField card, const QUuid& id,
                                 double PriceBand::*field) {
    return {[&catalogue, card, id, field] {
                for (const PriceBand& band : (catalogue.settings().*card).bands)
                    if (band.id == id) return band.*field;
                // A field may still ask for its value after its band was removed; it then gets
                // zero instead of a stale reference.
                return 0.0;
            },
            [&catalogue, card, id, field](double value) {
                editRateCardBand(catalogue, card, id, [&](PriceBand& b) { b.*field = value; });
            },
            followSettings(catalogue, store::pricingSettings)};
}

}  // namespace

QWidget* rateCardsSection(SettingsPageContext& context) { return new RateCardsSection(context.catalogue); }

// The two number fields get their values through their bindings. The unit and currency labels have
// no binding, so showStored fills them, here at the end and later when the editor calls it.
PriceBandRow::PriceBandRow(store::StudioCatalogue& catalogue, RateCardField card, const QUuid& id, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_card(card) {
    m_bound = new NumberField(rateCardBandBinding(catalogue, card, id, &PriceBand::upTo), {}, {});
    m_bound->lineEdit()->setFixedWidth(64);
    m_bound->lineEdit()->setAccessibleName(QStringLiteral("Up to"));
    m_unit = rateCardCaption({});
    m_unit->setFixedWidth(34);
    m_currency = rateCardCaption({});
    m_price = new PriceField(rateCardBandBinding(catalogue, card, id, &PriceBand::price), QStringLiteral("0"), {});
    m_price->lineEdit()->setFixedWidth(80);
    m_price->lineEdit()->setAccessibleName(QStringLiteral("Price"));
    m_delete = trashButton();
    // Removes by id, so the button hits its own band whatever has been added or removed before it.
    // The handler captures the catalogue, card and id, and does not touch the row.
    connect(m_delete, &QAbstractButton::clicked, this,
            [&catalogue, card, id] { catalogue.editSettings([&](AppSettings& s) { removePriceBand(s.*card, id); }); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(rateCardCaption(QStringLiteral("up to")));
    row->addWidget(m_bound);
    row->addWidget(m_unit);
    row->addWidget(m_currency);
    row->addWidget(m_price);
    row->addWidget(m_delete);
    showStored();
}

void PriceBandRow::showStored() {
    // The unit follows from the card's rule and not from the band, so a change of rule alters this
    // label on each row while the bands stay the same.
    m_unit->setText(bandUnitLabel((m_catalogue.settings().*m_card).rule));
    m_currency->setText(m_catalogue.settings().currencyCode);
}

// The editor works on whichever card `card` points to. Without `showsDimension` there is no "Price
// by" row, m_dimension stays null, and the card's stored dimension is left as it is.
RateCardEditor::RateCardEditor(store::StudioCatalogue& catalogue, const QString& title, RateCardField card,
                               bool showsDimension, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_card(card),
      m_rows([this](const QUuid& id, std::size_t) { return new PriceBandRow(m_catalogue, m_card, id); },
             Qt::AlignRight) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_enabled = new QCheckBox(title);
    m_enabled->setFont(ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold));
    connect(m_enabled, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([&](AppSettings& s) { (s.*m_card).enabled = on; }); });
    column->addWidget(m_enabled);

    // One holder for everything below the switch, so showStored can hide or show it in a single
    // call.
    m_details = new QWidget;
    SectionForm form(m_details);
    if (showsDimension) {
        QStringList labels;
        // The labels follow the order of kPriceDimensions, so a segment's index is also the index
        // of its value; the handler below and showStored both depend on that.
        for (PriceDimension dimension : kPriceDimensions) labels << priceDimensionLabel(dimension);
        m_dimension = new ui::SegmentedControl(labels);
        m_dimension->setMaximumWidth(280);
        connect(m_dimension, &ui::SegmentedControl::activated, this, [this](int index) {
            m_catalogue.editSettings(
                [&](AppSettings& s) { (s.*m_card).dimension = kPriceDimensions[std::size_t(index)]; });
        });
        form.addRow(QStringLiteral("Price by"), m_dimension);
    }
    m_rule = new QComboBox;
    for (BandRule rule : kBandRules) m_rule->addItem(bandRuleLabel(rule));
    // QComboBox emits activated when the user picks an item, not when code sets the index. The
    // items were added in the order of kBandRules, so the index leads straight back to the rule.
    connect(m_rule, &QComboBox::activated, this, [this](int index) {
        m_catalogue.editSettings([&](AppSettings& s) { (s.*m_card).rule = kBandRules[std::size_t(index)]; });
    });
    form.addRow(QStringLiteral("Banding rule"), m_rule);

    auto* bands = new QWidget;
    auto* bandsColumn = new QVBoxLayout(bands);
    bandsColumn->setContentsMargins(0, 0, 0, 0);
    bandsColumn->setSpacing(6);
    m_bandsLayout = new QVBoxLayout;
    m_bandsLayout->setContentsMargins(0, 0, 0, 0);
    m_bandsLayout->setSpacing(6);
    bandsColumn->addLayout(m_bandsLayout);
    m_addBand = makeAddButton(QStringLiteral("Add band"));
    m_addBand->setControlSize(ui::ControlSize::Small);
    connect(m_addBand, &QAbstractButton::clicked, this, [this] {
        // nextPriceBand works from the card as it is before the push, and the new band goes to the
        // end of the list.
        m_catalogue.editSettings([&](AppSettings& s) { (s.*m_card).bands.push_back(nextPriceBand(s.*m_card)); });
    });
    bandsColumn->addWidget(m_addBand, 0, Qt::AlignRight);
    form.addRow(QStringLiteral("Bands"), bands);
    form.addWide(helpText(QStringLiteral(
        "A size rounds UP to the smallest band that covers it — e.g. by longest edge, a 23×12 prices with the “up "
        "to 24” band, same as a 22×22. Anything past the top band uses the top band.")));
    // Put in the layout before showStored runs: setVisible(true) on a widget without a parent
    // would open it as a window of its own.
    column->addWidget(m_details);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &RateCardEditor::showStored);
    showStored();
}

// Copies the stored card into the controls. It runs once from the constructor and again on each
// pricing change, including changes to the other card, so it must not write anything back.
void RateCardEditor::showStored() {
    const RateCard& card = m_catalogue.settings().*m_card;
    {
        // setChecked would otherwise emit toggled, whose handler stores the value. The braces end
        // the block on signals right after this one call.
        const QSignalBlocker blocker(m_enabled);
        m_enabled->setChecked(card.enabled);
    }
    // Off hides the rows; the rule, measure and bands are kept for when it is turned on again.
    m_details->setVisible(card.enabled);
    // Null in the wall-art editor. The index is the distance from the start of kPriceDimensions,
    // so the second dimension listed gives 1.
    if (m_dimension)
        m_dimension->setCurrentIndex(
            int(std::ranges::find(kPriceDimensions, card.dimension) - kPriceDimensions.begin()));
    {
        const QSignalBlocker blocker(m_rule);
        m_rule->setCurrentIndex(int(std::ranges::find(kBandRules, card.rule) - kBandRules.begin()));
    }
    std::vector<QUuid> ids;
    for (const PriceBand& band : card.bands) ids.push_back(band.id);
    // Rows that show makes fill their labels in their constructor. When it returns false the
    // existing rows stay, and their labels are refreshed here because the rule or the currency may
    // have changed under the same band ids.
    if (!m_rows.show(*m_bandsLayout, ids))
        for (PriceBandRow* row : m_rows.rows()) row->showStored();
}

// Puts the two editors and the collage switch in one column. The editors follow the settings
// themselves; this class refreshes just the collage switch and its note.
RateCardsSection::RateCardsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The last argument asks for the "Price by" row, which the wall-art editor below goes without.
    m_framed =
        new RateCardEditor(catalogue, QStringLiteral("Single framed products"), &AppSettings::framedRateCard, true);
    column->addWidget(m_framed);
    m_collages = new QCheckBox(QStringLiteral("Also price framed collages with this card"));
    connect(m_collages, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([&](AppSettings& s) { s.collagesUseFramedCard = on; }); });
    column->addWidget(m_collages);
    m_collageNote = helpText(QStringLiteral(
        "A collage without its own layout price then reads the same bands (at the same glass / overall measure). A "
        "layout's own price still wins, and clusters keep pricing through their layouts."));
    column->addWidget(m_collageNote);
    column->addWidget(rateCardDivider());
    m_wallArt =
        new RateCardEditor(catalogue, QStringLiteral("Wall Art (stock layouts)"), &AppSettings::wallArtRateCard, false);
    column->addWidget(m_wallArt);
    column->addWidget(rateCardDivider());
    column->addWidget(helpText(QStringLiteral(
        "Prints, canvases, albums and print boxes are priced per size (set next to each size). Collages, clusters and "
        "custom Wall Art price through their layout — open the layout designer and give the layout a fixed price or "
        "its own size bands; that overrides the rate cards. Premium mouldings take an uplift in Frame mouldings, and "
        "options can add to the price where they're defined. Every auto-filled price stays editable in the cart.")));

    // Used both as the handler for pricing changes and for the first fill below. The switch and
    // its note appear only while the framed card is on, since collages would read that card.
    // Hiding them leaves collagesUseFramedCard as stored, so the choice is back when the card is
    // turned on again.
    const auto show = [this] {
        const AppSettings& settings = m_catalogue.settings();
        // Keeps setChecked from emitting toggled and storing the value just read.
        const QSignalBlocker blocker(m_collages);
        m_collages->setChecked(settings.collagesUseFramedCard);
        m_collages->setVisible(settings.framedRateCard.enabled);
        m_collageNote->setVisible(settings.framedRateCard.enabled);
    };
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, show);
    show();
}

}  // namespace corvane::settings
