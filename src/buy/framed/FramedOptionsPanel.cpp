#include "buy/framed/FramedOptionsPanel.h"

#include "buy/core/KindTraits.h"
#include "buy/state/ProductSettings.h"
#include "buy/core/FramedChoices.h"
#include "buy/framed/ClusterLayoutOptions.h"
#include "buy/controls/CollageLayoutControls.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/flat/FlatSizePanel.h"
#include "buy/framed/FrameAndMountRow.h"
#include "buy/controls/LayoutWordingList.h"
#include "buy/controls/ProductControls.h"
#include "buy/controls/PanelTexts.h"
#include "buy/framed/SingleShapePanel.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/JsonFwd.h"
#include "store/StudioCatalogue.h"
#include "ui/Card.h"
#include "ui/SymbolLabel.h"
#include "ui/VerticalScroll.h"
#include "ui/account/AccountControls.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane::buy {
namespace {

constexpr ProductKind kTypes[] = {ProductKind::single, ProductKind::collage, ProductKind::cluster};

/// The text boxes whose wording the panel offers: those of the current design's own custom layout. A
/// cluster, print or canvas has no layout wording of its own, so it does not offer (and write into) the
/// collage's.
std::vector<LayoutText> wordingBoxes(const BuyState& state) {
    if (!traitsOf(currentKind(state.design())).layoutWording) return {};
    return layoutTextBoxes(state);
}

}  // namespace

FramedOptionsPanel::FramedOptionsPanel(BuyState& state, OptionsParts parts, QWidget* parent)
    : QWidget(parent), m_state(state), m_parts(std::move(parts)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(optionsCardMargins());
    m_column->setSpacing(0);
    // The "Product" picker stays at the top of the card while the sections under it scroll.
    m_column->addWidget(productHeader(m_parts.categoryPicker, this));
    m_column->addSpacing(kProductHeaderGap);
    // The sections scroll inside the card when the column leaves the card less height than they need.
    auto* holder = new QWidget;
    m_holder = new QVBoxLayout(holder);
    m_holder->setContentsMargins(0, 0, 0, 0);
    m_holder->setSpacing(0);
    m_column->addWidget(new ui::VerticalScroll(holder, this));
    const auto check = [this] {
        if (sectionsSignature() != m_signature) rebuild();
    };
    connect(&state, &BuyState::designChanged, this, check);
    followProductSettings(state.catalogue(), this, check);
    connect(&state.catalogue(), &store::StudioCatalogue::customLayoutsChanged, this, check);
    rebuild();
}

QString FramedOptionsPanel::sectionsSignature() const {
    const AppSettings& settings = m_state.catalogue().settings();
    QString signature = QString::number(static_cast<int>(m_state.design().category)) + u'/' +
                        QString::number(static_cast<int>(currentKind(m_state.design()))) + u'/' +
                        QString::number(m_state.design().singleCustom.usesCustomLayout()) +
                        QString::number(settings.framedOptions.empty()) +
                        QString::number(settings.framedTextFields.empty());
    for (const LayoutText& box : wordingBoxes(m_state))
        signature += u'/' + json::uuidText(box.id) + u':' + QString::number(box.lines) + u':' + box.placeholder;
    return signature;
}

void FramedOptionsPanel::rebuild() {
    m_signature = sectionsSignature();
    // A change made from inside the old sections (a picked type or layout) rebuilds them while their control
    // is still handling the click: they go once control returns to the event loop.
    if (m_sections) {
        m_sections->hide();
        m_holder->removeWidget(m_sections);
        m_sections->deleteLater();
    }
    m_type = nullptr;
    m_sections = new QWidget;
    auto* column = new QVBoxLayout(m_sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    const AppSettings& settings = m_state.catalogue().settings();
    const ProductKind kind = currentKind(m_state.design());

    if (m_state.design().category == ProductCategory::framed) {
        auto* type = new PanelSection(QStringLiteral("Type"), 12, m_sections);
        m_type = new ui::SegmentedControl(
            {QStringLiteral("Single"), QStringLiteral("Collage"), QStringLiteral("Cluster")}, type);
        m_type->setMaximumWidth(260);
        m_type->setWrapping(true);
        m_type->setCurrentIndex(static_cast<int>(std::find(std::begin(kTypes), std::end(kTypes), kind) - kTypes));
        connect(m_type, &ui::SegmentedControl::activated, this, [this](int index) {
            m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = kTypes[index]; });
        });
        type->row()->addWidget(m_type);
        column->addWidget(type);
        column->addWidget(new FrameAndMountRow(m_state, m_sections));
    }

    QWidget* kindSection = nullptr;
    const auto titled = [&](QWidget* content) {
        auto* section = new PanelSection(QStringLiteral("Layout"), 12, m_sections);
        content->setParent(section);
        section->row()->addWidget(content);
        return section;
    };
    switch (kind) {
        case ProductKind::single:
            kindSection = new SingleShapePanel(m_state, m_sections);
            break;
        case ProductKind::collage:
            kindSection = titled(new CollageLayoutControls(m_state, ProductKind::collage));
            break;
        case ProductKind::cluster:
            kindSection = titled(new ClusterLayoutOptions(m_state));
            break;
        case ProductKind::print:
        case ProductKind::canvas:
            kindSection = new FlatSizePanel(m_state, m_parts.addTaggedPrints, m_sections);
            break;
        case ProductKind::artPanel:
            kindSection = titled(new CollageLayoutControls(m_state, ProductKind::artPanel));
            break;
    }
    column->addWidget(kindSection);

    if (std::vector<LayoutText> boxes = wordingBoxes(m_state); !boxes.empty())
        column->addWidget(new LayoutWordingList(m_state, std::move(boxes), m_sections));

    if (showsFramedOptionFields(settings, kind) && m_parts.framedOptionFields)
        column->addWidget(m_parts.framedOptionFields(m_sections));

    auto* hint = new ui::SymbolLabel(QStringLiteral("hand.draw"),
                                     placementHint(kind, m_state.design().singleCustom.usesCustomLayout()),
                                     ui::textFont(ui::TextStyle::Caption2), ui::colors::tertiaryLabel(), m_sections);
    hint->setContentsMargins(0, 2, 0, 0);
    hint->setWordWrap(true);
    column->addWidget(hint);
    // A stretch, not an alignment, keeps the sections at the top: an aligned column would be held to the
    // height of one line per section and cut the sections that run on to more lines.
    column->addStretch(1);
    m_holder->addWidget(m_sections);
}

void FramedOptionsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QMargins shadow = ui::shadowMargins(optionsCardStyle().shadow).toMargins();
    ui::paintCard(painter, QRectF(rect().marginsRemoved(shadow)), optionsCardStyle());
}

}  // namespace corvane::buy
