#include "show/panels/ClientCard.h"

#include "platform/ShownText.h"
#include "show/panels/ClientFieldEditor.h"
#include "ui/Popover.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane::show {

namespace {

constexpr int kSymbol = 18;
constexpr int kGap = 6;
constexpr int kPadX = 10;
constexpr int kPadY = 5;
constexpr int kTextMaxWidth = 220;  // long names and details are cut to one line each

}  // namespace

ClientCard::ClientCard(store::OrderBook& orders, store::FolioActions& folio, QWidget* parent)
    : QAbstractButton(parent), m_orders(orders), m_folio(folio) {
    setToolTip(QStringLiteral("The client for this viewing"));
    setCursor(Qt::PointingHandCursor);
    m_popover = new ui::Popover(this);
    connect(this, &QAbstractButton::clicked, this, &ClientCard::openEditor);
    connect(m_popover, &ui::Popover::closed, this, [this] { saveClientDetails(m_folio, m_orders, m_opened); });
    followClientDetails(orders, this, [this] { refresh(); });
    refresh();
}

void ClientCard::openEditor() {
    if (m_popover->isOpen()) return;
    m_opened = clientDetails(m_orders);
    m_popover->setContent(makeClientEditor(m_orders));
    m_popover->showFor(this, Qt::BottomEdge);
}

bool ClientCard::isEditorOpen() const { return m_popover->isOpen(); }

void ClientCard::refresh() {
    m_face = clientCardFace(m_orders);
    setAccessibleName(m_face.title);
    updateGeometry();
    update();
}

QFont ClientCard::titleFont() const { return ui::textFont(ui::TextStyle::Callout, QFont::Medium); }

QFont ClientCard::detailFont() const { return ui::textFont(ui::TextStyle::Caption2); }

QSize ClientCard::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics detail(detailFont());
    // Cut at the most the card shows, as painted: a name of any length is measured in a moment.
    int textWidth = title.horizontalAdvance(platform::shownPart(m_face.title, kTextMaxWidth, Qt::ElideNone));
    int textHeight = title.height();
    if (!m_face.detail.isEmpty()) {
        textWidth = std::max(
            textWidth, detail.horizontalAdvance(platform::shownPart(m_face.detail, kTextMaxWidth, Qt::ElideNone)));
        textHeight += 1 + detail.height();
    }
    textWidth = std::min(textWidth, kTextMaxWidth);
    return {kPadX + kSymbol + kGap + textWidth + kPadX, kPadY + std::max(kSymbol, textHeight) + kPadY};
}

void ClientCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    ui::paintCapsule(painter, bounds, isDown() ? ui::colors::controlFill() : ui::colors::controlBackground(),
                     ui::colors::withOpacity(ui::colors::label(), 0.08));

    const QRectF symbol(kPadX, (height() - kSymbol) / 2.0, kSymbol, kSymbol);
    ui::SymbolRegistry::instance().paint(painter, symbol, QStringLiteral("person.crop.circle"), ui::colors::label());

    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics detailMetrics(detailFont());
    const int left = kPadX + kSymbol + kGap;
    const int width = this->width() - left - kPadX;
    const int textHeight = titleMetrics.height() + (m_face.detail.isEmpty() ? 0 : 1 + detailMetrics.height());
    int top = (height() - textHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(m_face.hasName ? ui::colors::label() : ui::colors::secondaryLabel());
    painter.drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     platform::elidedText(titleMetrics, m_face.title, Qt::ElideRight, width));
    if (m_face.detail.isEmpty()) return;
    top += titleMetrics.height() + 1;
    painter.setFont(detailFont());
    painter.setPen(ui::colors::secondaryLabel());
    painter.drawText(QRect(left, top, width, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     platform::elidedText(detailMetrics, m_face.detail, Qt::ElideRight, width));
}

QWidget* makeClientEditor(store::OrderBook& orders, QWidget* parent) {
    auto* editor = new QWidget(parent);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);  // the popover pads its content by 14 already
    column->setSpacing(10);
    const ClientFieldLook look{QFont::DemiBold, 3, 240};
    column->addWidget(new ClientFieldEditor(orders, ClientField::name, QStringLiteral("Client name"),
                                            QStringLiteral("Full name"), look, editor));
    column->addWidget(new ClientFieldEditor(orders, ClientField::email, QStringLiteral("Email"),
                                            QStringLiteral("name@example.com"), look, editor));
    column->addWidget(new ClientFieldEditor(orders, ClientField::nickname, QStringLiteral("Nickname (for slideshow)"),
                                            QStringLiteral("e.g. The Millers"), look, editor));
    return editor;
}

}  // namespace corvane::show
