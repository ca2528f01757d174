/*
 * Builds the digital-files screen once and then keeps it current by reading everything again from
 * the Buy state. The constructor lays out the photo area over the product and cart cards, connects
 * the signals, and fills the widgets through refreshPhotos, refreshProducts and refreshCart.
 * Buttons change only the state or the order book; the display follows from their signals, not
 * from the click handlers. Photo panels and the cart count are updated in place, while the product
 * rows are replaced as a whole.
 */
#include "buy/digital/DigitalDesigner.h"

#include "buy/state/ProductSettings.h"
#include "buy/digital/DigitalCart.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/controls/ProductControls.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/digital/DigitalPanels.h"
#include "buy/digital/SingleItemRow.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "model/CustomerOrder.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/Card.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/VerticalScroll.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {
// Counts cart lines, and only exactly one line takes the singular.
QString cartItemsText(std::size_t lines) {
    return QStringLiteral("%1 item%2").arg(qulonglong(lines)).arg(lines == 1 ? "" : "s");
}

// m_thumbnails is made in the initializer list because makePhotoArea hands *m_thumbnails to both
// photo panels. `services` is read only during construction, but its state and shell are kept by
// reference and must outlive the designer.
DigitalDesigner::DigitalDesigner(const DesignerServices& services, QWidget* parent)
    : QWidget(parent),
      m_state(services.state),
      m_shell(services.shell),
      m_thumbnails(std::make_unique<ui::ThumbnailLoader>(services.state.images(), std::vector<int>{240, 420})) {
    auto* stack = new PreviewSplitLayout(services.state, this);
    BuyState& state = m_state;
    stack->addWidget(makePhotoArea(services));
    stack->addWidget(new ui::Divider);
    // The card is as wide as the other designers' options cards, its rows on two lines where that is narrower.
    m_bottomRow = new DesignerBottomRow(state, makeProductCard(services), makeCartCard());
    stack->addWidget(m_bottomRow);

    connect(&state, &BuyState::digitalSelectionChanged, this, &DigitalDesigner::refreshPhotos);
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &DigitalDesigner::refreshPhotos);
    // Settings affect both halves of the screen: the tagged photos are looked up with them, and
    // the products and their prices come from them.
    followProductSettings(state.catalogue(), this, [this] {
        refreshPhotos();
        refreshProducts();
    });
    connect(&state.orders(), &store::OrderBook::ordersChanged, this, &DigitalDesigner::refreshCart);
    // The count is that of the active order's cart, so switching orders has to refresh it as well
    // as a change within the orders.
    connect(&state.orders(), &store::OrderBook::activeOrderIDChanged, this, &DigitalDesigner::refreshCart);
    // The first fill comes after all the cards are built, because the refresh methods use their
    // widgets without null checks.
    refreshPhotos();
    refreshProducts();
    refreshCart();
}

// Defined here, where ThumbnailLoader is a complete type, as the header only declares it and
// unique_ptr needs the full type to delete it.
DigitalDesigner::~DigitalDesigner() = default;

QWidget* DigitalDesigner::makePhotoArea(const DesignerServices& services) {
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignTop);
    m_tagged = new DigitalPhotoPanel(m_state, m_shell, *m_thumbnails, QStringLiteral("tag.fill"),
                                     QStringLiteral("Tagged “Digital”"), false, {});
    // Both columns have stretch 1 and share the width equally; when refreshPhotos hides the tagged
    // panel, the layout gives its space to the right column.
    row->addWidget(m_tagged, 1, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    m_selection = new DigitalPhotoPanel(m_state, m_shell, *m_thumbnails, QStringLiteral("checkmark.circle.fill"),
                                        QStringLiteral("Selected"), true,
                                        QStringLiteral("Click photos on the left to select them"));
    // Only the state is emptied here; the panel gets its new list from refreshPhotos through
    // digitalSelectionChanged.
    connect(m_selection->header(), &DigitalPanelHeader::clearClicked, this,
            [this] { m_state.setDigitalSelection({}); });
    right->addWidget(m_selection);

    // All Digitals is one line where the width holds it, its title beside its button, so that the selected
    // photos above keep the height of the pane.
    auto* all = new ui::Card(digitalPanelStyle());
    m_allHeader = new DigitalPanelHeader(QStringLiteral("square.grid.2x2.fill"), QStringLiteral("All Digitals"), false);
    m_buyAll = new DigitalCartControl(DigitalCartControl::Scope::allPhotos, m_state.photos(), m_state.orders(),
                                      m_state.catalogue(), m_shell);
    all->body()->addWidget(new HeaderBesideControl(m_allHeader, m_buyAll));
    // Maximum makes the size hint the greatest height, so this card takes none of the column's
    // spare height.
    all->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    right->addWidget(all);
    right->addStretch();
    row->addLayout(right, 1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panels fit the pane down to their least height, the selected photos scrolling in their own card: a
    // bar shows only on a pane shorter than that.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(columns);
    // The light grey behind shows through (a style sheet would restyle every widget of the panels).
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which turns the background fill of the widget it is given back
    // on.
    columns->setAutoFillBackground(false);
    m_photoArea = new DesignerPreviewArea(scroll);
    // The button factory is optional; without one the customer display slot is left empty.
    if (services.customerDisplayButton)
        m_photoArea->tools()->place(ToolSlot::customerDisplay, services.customerDisplayButton(m_photoArea));
    // The photo panels are cards: they stand beside the corner's buttons, never under them.
    m_photoArea->setContentBesideTools(true);
    return m_photoArea;
}

QWidget* DigitalDesigner::makeProductCard(const DesignerServices& services) {
    auto* card = new ui::Card(optionsCardStyle());
    card->body()->setSpacing(kProductHeaderGap);
    card->body()->addWidget(productHeader(services.productPicker));
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_noOptions =
        ui::makeLabel(QStringLiteral("No digital options enabled — add or switch them on in Settings (Ctrl+,)."),
                      ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    m_noOptions->setWordWrap(true);
    column->addWidget(m_noOptions);
    // This inner layout holds the rows' place between the message and the stretch. refreshProducts
    // appends a new box each time, and appended straight to `column` it would land below the
    // stretch.
    m_productRows = new QVBoxLayout;
    m_productRows->setSpacing(14);
    column->addLayout(m_productRows);
    column->addStretch();
    // The products scroll under the "Product" picker, as the other designers' options do, when the window
    // leaves the card less height than they need.
    card->body()->addWidget(new ui::VerticalScroll(list));
    m_productCard = card;
    return card;
}

QWidget* DigitalDesigner::makeCartCard() {
    auto* card = new ui::Card(actionsCardStyle());
    card->body()->setSpacing(12);
    auto* summary = new QVBoxLayout;
    summary->setSpacing(1);
    m_cartCount = addSummaryValue(summary, QStringLiteral("Cart"));
    card->body()->addLayout(summary);
    auto* hint = ui::makeLabel(QStringLiteral("Add digital files from the photos above, or pick a product."),
                               ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    hint->setWordWrap(true);
    card->body()->addWidget(hint);
    card->body()->addSpacing(8);
    m_viewCart = new ViewCartButton(m_state.orders(), m_shell);
    m_viewCart->setButtonStyle(ui::ButtonStyle::Prominent);
    addCartFoot(card->body(), {}, nullptr, m_viewCart);
    return card;
}

void DigitalDesigner::refreshPhotos() {
    const std::vector<ImageItem> tagged =
        imagesTagged(m_state.photos(), m_state.catalogue().settings(), QStringLiteral("Digital"));
    // The tagged panel disappears when no photo carries the tag, whereas the selection panel stays
    // and has a hint to show.
    m_tagged->setVisible(!tagged.empty());
    m_tagged->setPhotos(tagged);
    m_selection->setPhotos(digitalSelectionItems(m_state.photos(), m_state.digitalSelection()));
    m_allHeader->setCount(m_state.photos().items().size());
}

// Replaces the whole box of rows instead of comparing old and new. The message depends on the
// enabled options of any kind, the rows on the single-item ones alone: with options enabled but
// none of them single-item, neither the message nor a row appears.
void DigitalDesigner::refreshProducts() {
    const AppSettings& settings = m_state.catalogue().settings();
    const bool anyEnabled = !enabledDigitalOptions(settings).empty();
    m_noOptions->setVisible(!anyEnabled);
    // Deletion waits for the event loop, so a button in the old box stays valid if its click is
    // still being handled. The pointer is null on the first run.
    if (m_rowsBox) m_rowsBox->deleteLater();
    // These pointers lead into the old box and would dangle once it is deleted, so they are
    // dropped together with it.
    m_addButtons.clear();
    m_rowsBox = new SingleItemRows;
    if (anyEnabled) {
        for (const DigitalOption& option : singleItemDigitalOptions(settings)) {
            auto* row = new SingleItemRow(option.name, settings.formatCurrency(option.price));
            m_rowsBox->addRow(row);
            // The option is captured by value because the list from the loop is gone by the time
            // of a click. Its price is the one shown in the row, and a settings change makes new
            // rows with new copies.
            connect(row->addButton(), &QAbstractButton::clicked, this,
                    [this, option] { addDigitalProduct(m_state.orders(), option, m_shell); });
            m_addButtons.push_back(row->addButton());
        }
    }
    m_productRows->addWidget(m_rowsBox);
    // The new rows can change the height the product card asks for, so the bottom row has its
    // layout measure it again.
    if (m_bottomRow) m_bottomRow->updateGeometry();
}

void DigitalDesigner::refreshCart() {
    const store::OrderBook& orders = m_state.orders();
    // The active order is asked for only when the book holds an order; with none the summary reads
    // "0 items".
    m_cartCount->setText(cartItemsText(orders.orders().empty() ? 0 : orders.activeOrder().cart.size()));
}

}  // namespace corvane::buy
