/*
 * Lets the user edit the digital products on offer, one row per record of the catalogue's
 * settings. The two check boxes and the name all write through the row's edit method, which finds
 * the record by id; the price has its own binding. showStored carries the stored values the other
 * way and sets the row's opacity from the on/off state. Because a check box also reports changes
 * made by the program, values are shown with its signals blocked, or showing would write again.
 */
#include "settings/sections/DigitalOptionsSection.h"

#include "settings/fields/NumberField.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace corvane::settings {

namespace {

constexpr RecordList<DigitalOption> options = &AppSettings::digitalOptions;

// `toggled` is emitted for setChecked as well as for a click. Without the blocker, showing a
// stored value that differs from the box would run the edit handler and write to the settings in
// the middle of a redisplay.
void showChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

}  // namespace

// The values are positional and two of them are bools: the first is perImage, the last is enabled.
// Reordering the fields of the record would swap their meaning without a compile error.
DigitalOption newDigitalOption() { return {QUuid::createUuid(), QStringLiteral("New digital"), false, 0, true}; }

QWidget* digitalSection(SettingsPageContext& context) { return new DigitalOptionsSection(context.catalogue); }

DigitalOptionRow::DigitalOptionRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    // An effect set on the row is applied to the row and all its children together. The row takes
    // ownership of it, so m_dim stays valid as long as the row does and no other effect replaces
    // it.
    m_dim = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_dim);

    m_enabled = new QCheckBox;
    m_enabled->setAccessibleName(QStringLiteral("On"));
    m_enabled->setToolTip(QStringLiteral("Show this option on the Buy page"));
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) { edit([&](DigitalOption& o) { o.enabled = on; }); });
    m_name = textField(QStringLiteral("Name"),
                       [this](const QString& name) { edit([&](DigitalOption& o) { o.name = name; }); });
    m_perPhoto = new QCheckBox(QStringLiteral("Per photo"));
    m_perPhoto->setToolTip(QStringLiteral("On: adds one file per photo. Off: a single item (e.g. Slideshow)."));
    connect(m_perPhoto, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](DigitalOption& o) { o.perImage = on; }); });
    // Bound by id to the price of this record, so the amount doesn't pass through edit or
    // showStored; only the currency code beside it is renewed there.
    m_price = new PriceField(recordBinding(catalogue, options, id, &DigitalOption::price, store::pricingSettings),
                             QStringLiteral("Price"), catalogue.settings().currencyCode);
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, options, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_enabled);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_perPhoto);
    layout->addWidget(m_price);
    layout->addWidget(m_delete);
}

qreal DigitalOptionRow::opacity() const { return m_dim->opacity(); }

// The single way in which the boxes and the name field change the record. The record is looked up
// at each call, so the change applies to what is stored now, not to a copy taken when the row was
// built.
void DigitalOptionRow::edit(const std::function<void(DigitalOption&)>& change) {
    editRecord(m_catalogue, options, m_id, change);
}

void DigitalOptionRow::showStored() {
    const DigitalOption* option = findRecord(m_catalogue.settings(), options, m_id);
    // Once the record is removed there is nothing to show, and the row keeps its last state.
    if (!option) return;
    showChecked(m_enabled, option->enabled);
    showText(m_name, option->name);
    showChecked(m_perPhoto, option->perImage);
    m_price->setUnitLabel(m_catalogue.settings().currencyCode);
    // Only the drawing is dimmed. The controls stay usable, so an option that is off can still be
    // edited, and its box can turn it on again.
    m_dim->setOpacity(option->enabled ? 1.0 : 0.5);
}

// The second of the four texts stays empty; the last is the caption explaining the "Per photo"
// box.
DigitalOptionsSection::DigitalOptionsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : RecordListSection(
          catalogue, store::pricingSettings, options, newDigitalOption,
          {QStringLiteral("Add digital products selectable in the Buy designer."),
           {},
           QStringLiteral("Add digital option"),
           QStringLiteral("\u201cPer photo\u201d options add a Digital File line for each chosen photo. Others "
                          "(e.g. Slideshow, low-res files) add a single line.")},
          parent) {}

}  // namespace corvane::settings
