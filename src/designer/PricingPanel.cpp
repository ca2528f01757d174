/*
 * Edits the pricing part of the layout, with a mode picker above a body whose rows depend on the
 * mode. Each change goes through LayoutEditor::edit, and the panel learns of changes from
 * layoutChanged. follow() then compares the structure the rows were built for, kept in m_shape,
 * with the current one: a difference rebuilds the body, anything else only refreshes the fields in
 * place. The mode on display is held in m_mode, read from the layout at the start and set by the
 * picker afterwards.
 */
#include "designer/PricingPanel.h"

#include "designer/NumberEntry.h"
#include "designer/model/LayoutEditor.h"
#include "model/CustomerOrder.h"
#include "model/RateCard.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::designer {

PricingPanel::PricingPanel(LayoutEditor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_mode(derivedPricingMode(editor.layout())) {
    setFixedWidth(340);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(10);
    m_column->addWidget(ui::makeLabel(QStringLiteral("Pricing for this layout"), ui::textFont(ui::TextStyle::Headline),
                                      ui::colors::label()));
    QStringList labels;
    for (const PricingMode mode : kPricingModes) labels << pricingModeLabel(mode);
    m_picker = new ui::SegmentedControl(labels);
    connect(m_picker, &ui::SegmentedControl::activated, this,
            [this](int index) { chooseMode(kPricingModes[std::size_t(index)]); });
    m_column->addWidget(m_picker);
    connect(&editor, &LayoutEditor::layoutChanged, this, &PricingPanel::follow);
    rebuild();
}

void PricingPanel::chooseMode(PricingMode mode) {
    // Set before the edit, because a layoutChanged raised by the edit can lead through follow() to
    // a rebuild, which reads m_mode.
    m_mode = mode;
    m_editor.edit(QStringLiteral("Pricing"), [mode](CustomLayout& l) { setPricingMode(l, mode); });
    // Needed besides follow(), which compares only the rule and the band ids: going from no price
    // to a fixed price can leave both as they were.
    rebuild();
}

QWidget* PricingPanel::caption(const QString& text) {
    QLabel* label = ui::makeLabel(text, ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    label->setWordWrap(true);
    return label;
}

// The key is the rule's number followed by the band ids in order, so adding, removing or
// reordering bands or changing the rule rebuilds the rows. A changed price or limit leaves the key
// alone, and the refresh keeps the field being typed in alive.
void PricingPanel::follow() {
    const CustomLayout& l = m_editor.layout();
    QString shape = QString::number(int(l.bandRule));
    for (const PriceBand& band : l.priceBands) shape += band.id.toString();
    if (shape != m_shape) return rebuild();
    for (const auto& refresh : m_refreshers) refresh();
}

void PricingPanel::rebuild() {
    // Uses the mode's enum value as its position in the picker, while chooseMode() looks the
    // position up in kPricingModes; the two orders must agree.
    m_picker->setCurrentIndex(int(m_mode));
    // A button of the old rows may be the one being clicked: it goes once its click is over.
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // The refreshers hold plain pointers to the old body's fields. They must go along with it, or
    // the next follow() would call into deleted widgets.
    m_refreshers.clear();
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const CustomLayout& layout = m_editor.layout();
    // Must be put together exactly as in follow(), or the two would never match and each change
    // would rebuild the rows.
    m_shape = QString::number(int(layout.bandRule));
    for (const PriceBand& band : layout.priceBands) m_shape += band.id.toString();
    LayoutEditor& editor = m_editor;
    switch (m_mode) {
        case PricingMode::none:
            column->addWidget(
                caption(QStringLiteral("Designs on this layout stay unpriced — the product's rate card "
                                       "applies if one is on, else the cart line starts at 0.")));
            break;
        case PricingMode::fixed: {
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(
                ui::makeLabel(QStringLiteral("Price"), ui::textFont(ui::TextStyle::Body), ui::colors::label()));
            // The getter asks the editor each time instead of keeping a reference into the layout,
            // so the field shows the price as it is at that moment.
            auto* price = new NumberEntry(
                [&editor] { return editor.layout().price; },
                [&editor](double v) { editor.edit(QStringLiteral("Price"), [v](CustomLayout& l) { l.price = v; }); },
                80, Qt::AlignRight, QStringLiteral("0"));
            price->setLimit(kMoneyLimit);
            m_refreshers.push_back([price] { price->refresh(); });
            row->addWidget(price);
            row->addStretch(1);
            column->addLayout(row);
            column->addWidget(caption(QStringLiteral("One price whatever the size — for fixed-size pieces.")));
            break;
        }
        case PricingMode::bands: {
            auto* ruleRow = new QHBoxLayout;
            ruleRow->addWidget(
                ui::makeLabel(QStringLiteral("Rule"), ui::textFont(ui::TextStyle::Body), ui::colors::label()));
            auto* rule = new QComboBox;
            for (const BandRule r : kBandRules) rule->addItem(bandRuleLabel(r));
            // The row is the rule's position in kBandRules, the list the items were added from;
            // the handler below turns the chosen index back into a rule through the same list.
            rule->setCurrentIndex(
                int(std::find(kBandRules.begin(), kBandRules.end(), layout.bandRule) - kBandRules.begin()));
            connect(rule, &QComboBox::activated, this, [&editor](int index) {
                editor.edit(QStringLiteral("Rule"),
                            [index](CustomLayout& l) { l.bandRule = kBandRules[std::size_t(index)]; });
            });
            ruleRow->addWidget(rule);
            ruleRow->addStretch(1);
            column->addLayout(ruleRow);
            for (const PriceBand& band : layout.priceBands) {
                // The row's callbacks keep a copy of the id and look the band up when they run,
                // since a reference or an index could go stale once bands are added or removed.
                const QUuid id = band.id;
                // Makes the getter and setter for one number of this band, chosen by a pointer to
                // member, so the limit and price fields share the lookup. If the band is gone, the
                // getter gives 0 and the setter changes no band.
                const auto field = [&editor, id](double PriceBand::*member, const QString& text) {
                    return std::pair{[&editor, id, member] {
                                         for (const PriceBand& b : editor.layout().priceBands)
                                             if (b.id == id) return b.*member;
                                         return 0.0;
                                     },
                                     [&editor, id, member, text](double v) {
                                         editor.edit(text, [&](CustomLayout& l) {
                                             for (PriceBand& b : l.priceBands)
                                                 if (b.id == id) b.*member = v;
                                         });
                                     }};
                };
                auto* row = new QHBoxLayout;
                row->setSpacing(6);
                const QFont small = ui::textFont(ui::TextStyle::Callout);
                row->addWidget(ui::makeLabel(QStringLiteral("up to"), small, ui::colors::secondaryLabel()));
                auto [getUpTo, setUpTo] = field(&PriceBand::upTo, QStringLiteral("Band limit"));
                auto* upTo = new NumberEntry(getUpTo, setUpTo, 56);
                row->addWidget(upTo);
                // The unit text is fixed when the row is built, which is why the rule is part of
                // m_shape: a new rule has to rebuild the rows to change it.
                row->addWidget(ui::makeLabel(bandUnitLabel(layout.bandRule), small, ui::colors::secondaryLabel()));
                auto [getPrice, setPrice] = field(&PriceBand::price, QStringLiteral("Band price"));
                auto* price = new NumberEntry(getPrice, setPrice, 72, Qt::AlignRight, QStringLiteral("0"));
                price->setLimit(kMoneyLimit);
                row->addWidget(price);
                auto* remove = new ui::Button(QString(), ui::ButtonStyle::Borderless);
                remove->setSymbol(QStringLiteral("trash"));
                remove->setDestructive(true);
                // No rebuild is asked for here: the missing id changes the key, and follow()
                // replaces the rows on layoutChanged. That can happen while this button's click is
                // still being handled, hence the deferred deletion in rebuild().
                connect(remove, &QAbstractButton::clicked, this, [&editor, id] {
                    editor.edit(QStringLiteral("Remove band"), [id](CustomLayout& l) { removePriceBand(l, id); });
                });
                row->addWidget(remove);
                row->addStretch(1);
                column->addLayout(row);
                // One refresher per band covers both of its fields.
                m_refreshers.push_back([upTo, price] {
                    upTo->refresh();
                    price->refresh();
                });
            }
            auto* add = new ui::Button(QStringLiteral("Add band"), ui::ButtonStyle::Bordered, ui::ControlSize::Small);
            add->setSymbol(QStringLiteral("plus"));
            connect(add, &QAbstractButton::clicked, this,
                    [&editor] { editor.edit(QStringLiteral("Add band"), [](CustomLayout& l) { addPriceBand(l); }); });
            auto* addRow = new QHBoxLayout;
            addRow->addWidget(add);
            addRow->addStretch(1);
            column->addLayout(addRow);
            column->addWidget(caption(QStringLiteral(
                "The design's overall size rounds UP to the covering band — same idea as the rate cards.")));
            break;
        }
    }
    m_column->addWidget(m_body);
    // The number of rows differs between modes and band counts, so the panel is fitted to its new
    // content each time.
    adjustSize();
}

}  // namespace corvane::designer
