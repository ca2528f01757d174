/*
 * Lets the user edit the price tiers for bundles of digital files, one row per tier. Whether a
 * tier is flat or a range isn't stored separately: it follows from maxQty being absent or set, and
 * the kind control works by clearing or setting it. Counts are whole numbers in the settings but
 * pass through the value fields as doubles, so typed text is checked for wholeness and range
 * before it is converted back. The price and count fields refresh through their bindings, while
 * showStored handles the kind, the currency and which parts are visible.
 */
#include "settings/sections/DigitalPricingSection.h"

#include "settings/fields/NumberField.h"
#include "settings/fields/NumberText.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::settings {

namespace {

constexpr RecordList<DigitalPriceTier> tiers = &AppSettings::digitalPriceTiers;
using Count = std::int64_t;

/// Typed text that is a whole number in the locale's form and fits a count.
std::expected<double, ui::EntryRefusal> readCount(const QString& text) {
    const auto value = ui::takenNumber(text, readLocaleNumber(text));
    // Text already refused keeps its own reason; the checks below only see a number that was read.
    if (!value) return value;
    // 5.5 truncates to 5 and is refused, while 5.0 passes. The range check that follows matters
    // because the write in countBinding casts to a 64-bit integer, and casting a double that
    // doesn't fit is undefined behaviour.
    if (std::trunc(*value) != *value) return std::unexpected(ui::EntryRefusal::notWhole);
    // 2^63 is the first double beyond the counts; the lowest count is exactly -2^63.
    if (*value >= 0x1p63 || *value < -0x1p63) return std::unexpected(ui::EntryRefusal::tooLarge);
    return value;
}

/// A count field: centred, whole numbers only, no placeholder.
ValueField* countField(ValueBinding binding) {
    auto* field = new ValueField(std::move(binding), {}, {},
                                 NumberForm{[](double value) { return localeNumberText(value); }, readCount}, 50);
    field->lineEdit()->setAlignment(Qt::AlignCenter);
    return field;
}

/// A binding to one count of the tier `id`: `read` gives it from the tier, `write` stores a typed count.
ValueBinding countBinding(store::StudioCatalogue& catalogue, const QUuid& id,
                          std::function<Count(const DigitalPriceTier&)> read,
                          std::function<void(DigitalPriceTier&, Count)> write) {
    // The three parts read the count, store it and follow the settings' changes. The id and the
    // functions are copied into the lambdas, which outlive this call; the catalogue is held by
    // reference and must outlive the field. A tier that no longer exists reads as 0.
    return {[&catalogue, id, read] {
                const DigitalPriceTier* tier = findRecord(catalogue.settings(), tiers, id);
                return tier ? double(read(*tier)) : 0.0;
            },
            [&catalogue, id, write](double value) {
                editRecord<DigitalPriceTier>(catalogue, tiers, id,
                                             [&](DigitalPriceTier& t) { write(t, Count(value)); });
            },
            followSettings(catalogue, store::pricingSettings)};
}

QLabel* bodyText(const QString& text) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Body), ui::colors::label());
}

}  // namespace

// In order: id, price, minQty, maxQty. Giving maxQty a value, even one equal to minQty, is what
// makes the new tier a range.
DigitalPriceTier newDigitalTier() { return {QUuid::createUuid(), 0, 5, 5}; }

// From a flat 5, choosing a range gives 5 to 6. With 12 and a maximum of 10, the larger one counts
// and the maximum becomes 13. A call on an existing range also raises it, so 5 to 10 becomes 5 to
// 11. Clearing for a flat tier drops the old maximum, so switching back starts from minQty.
void chooseTierKind(DigitalPriceTier& tier, bool range) {
    if (!range) {
        tier.maxQty.reset();
        return;
    }
    const Count top = std::max(tier.minQty, tier.maxQty.value_or(tier.minQty));
    // Adding 1 to the largest count would overflow a signed integer, which is undefined, so that
    // value is kept as it is.
    tier.maxQty = top == std::numeric_limits<Count>::max() ? top : top + 1;
}

QWidget* digitalPricingSection(SettingsPageContext& context) { return new DigitalPricingSection(context.catalogue); }

DigitalTierRow::DigitalTierRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_kind = new ui::SegmentedControl({QStringLiteral("Flat"), QStringLiteral("Range")});
    m_kind->setAccessibleName(QStringLiteral("Kind"));
    // The segment number follows the order of the two texts above, so 1 means "Range"; swapping
    // the texts would swap the meaning.
    connect(m_kind, &ui::SegmentedControl::activated, this, [this](int segment) {
        editRecord<DigitalPriceTier>(m_catalogue, tiers, m_id,
                                     [&](DigitalPriceTier& t) { chooseTierKind(t, segment == 1); });
    });
    // Empty until showStored fills in the code. It stands before the price as a label of its own,
    // which is why the price field gets no unit text.
    m_currency = helpText({});
    m_currency->setWordWrap(false);
    m_price = new PriceField(recordBinding(catalogue, tiers, id, &DigitalPriceTier::price, store::pricingSettings),
                             QStringLiteral("Price"), {});
    m_min = countField(countBinding(
        catalogue, id, [](const DigitalPriceTier& t) { return t.minQty; },
        [](DigitalPriceTier& t, Count n) { t.minQty = n; }));
    m_dash = bodyText(QStringLiteral("\u2013"));
    // For a flat tier this reads as minQty. Storing a number here sets maxQty and so turns the
    // tier into a range, which is why the field must be hidden while the tier is flat.
    m_max = countField(countBinding(
        catalogue, id, [](const DigitalPriceTier& t) { return t.maxQty.value_or(t.minQty); },
        [](DigitalPriceTier& t, Count n) { t.maxQty = n; }));
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, tiers, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The order of the widgets is the word order of the sentence. The list's type is spelled out
    // because the pointers are of different classes and have only QWidget in common.
    for (QWidget* item :
         std::initializer_list<QWidget*>{m_kind, m_currency, m_price, helpText(QStringLiteral("for")), m_min, m_dash,
                                         m_max, helpText(QStringLiteral("digital files"))})
        layout->addWidget(item);
    layout->addStretch(1);
    layout->addWidget(m_delete);
}

void DigitalTierRow::showStored() {
    const DigitalPriceTier* tier = findRecord(m_catalogue.settings(), tiers, m_id);
    if (!tier) return;
    // The one test for the kind; the control and the visibility below both follow it.
    const bool range = tier->maxQty.has_value();
    m_kind->setCurrentIndex(range ? 1 : 0);
    m_currency->setText(m_catalogue.settings().currencyCode);
    // The dash and the upper count come and go together, so a flat tier reads "GBP 40 for 5
    // digital files" with no gap in the sentence.
    m_dash->setVisible(range);
    m_max->setVisible(range);
}

// Here the explanation is the second text, and the first and last are empty.
DigitalPricingSection::DigitalPricingSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : RecordListSection(
          catalogue, store::pricingSettings, tiers, newDigitalTier,
          {{},
           QStringLiteral("Price digital files in bundles. When the number added matches a tier, they\u2019re "
                          "added as one priced line. Flat = an exact count; Range = a band."),
           QStringLiteral("Add tier"),
           {}},
          parent) {}

}  // namespace corvane::settings
