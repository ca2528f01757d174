/*
 * Turns a choice of photos and a digital option into cart lines, and keeps the button offering it
 * in step with the settings. A click ends in addWith, directly or through the option menu, which
 * passes the photos of the control's scope to the order book and then has the shell show the cart.
 * refresh rebuilds the options, label, menu and enabled state together, so whatever changes the
 * photos or the settings has to lead to it.
 */
#include "buy/digital/DigitalCart.h"

#include "buy/state/ProductSettings.h"
#include "model/AppSettings.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/section/SectionContext.h"

#include <QMenu>

namespace corvane::buy {

void addDigitalFiles(store::OrderBook& orders, const std::vector<ImageItem>& photos, const DigitalOption& option,
                     ui::ShellRequests& shell) {
    if (photos.empty()) return;
    orders.addDigitalFilesToCart(option.name, photos, option.price);
    shell.showCart();
}

// The photos are read at the moment of the call, so the batch matches the Folio as it is then; an
// empty Folio stops at the check in addDigitalFiles and the cart is not shown.
void buyAllDigitals(store::PhotoLibrary& photos, store::OrderBook& orders, const DigitalOption& option,
                    ui::ShellRequests& shell) {
    addDigitalFiles(orders, photos.itemsByFilename(), option, shell);
}

void addDigitalProduct(store::OrderBook& orders, const DigitalOption& option, ui::ShellRequests& shell) {
    orders.addDigitalOptionLine(option.name, option.price);
    shell.showCart();
}

// ---- the control ---------------------------------------------------------------------------------------

DigitalCartControl::DigitalCartControl(Scope scope, store::PhotoLibrary& photos, store::OrderBook& orders,
                                       store::StudioCatalogue& catalogue, ui::ShellRequests& shell, QWidget* parent)
    : ui::Button(QString(), ui::ButtonStyle::Prominent, ui::ControlSize::Large, parent),
      m_scope(scope),
      m_photoLibrary(photos),
      m_orders(orders),
      m_catalogue(catalogue),
      m_shell(shell) {
    setSymbol(QStringLiteral("cart.badge.plus"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One connection serves both forms of the button, because m_menu and m_options are looked up
    // at the click and refresh may have swapped them since.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menu) {
            m_menu->popup(mapToGlobal(rect().bottomLeft()));
        } else if (!m_options.empty()) {
            addWith(m_options.front());
        }
    });
    followProductSettings(catalogue, this, &DigitalCartControl::refresh);
    // With given photos the count changes only through setPhotos, which refreshes by itself.
    if (scope == Scope::allPhotos)
        connect(&photos, &store::PhotoLibrary::itemsChanged, this, &DigitalCartControl::refresh);
    refresh();
}

// The menu is created without a parent, so no other widget deletes it; the QPointer is null when
// there is none.
DigitalCartControl::~DigitalCartControl() { delete m_menu; }

void DigitalCartControl::setPhotos(std::vector<ImageItem> photos) {
    m_photos = std::move(photos);
    refresh();
}

std::int64_t DigitalCartControl::photoCount() const {
    return std::int64_t(m_scope == Scope::allPhotos ? m_photoLibrary.items().size() : m_photos.size());
}

void DigitalCartControl::refresh() {
    const AppSettings& settings = m_catalogue.settings();
    const std::int64_t count = photoCount();
    m_options = perImageDigitalOptions(settings);
    setText(m_scope == Scope::allPhotos ? buyAllDigitalsLabel(count) : digitalCartLabel(settings, count));
    if (m_menu) m_menu->deleteLater();  // it may be the menu whose item is running now
    m_menu = nullptr;
    if (m_options.size() >= 2) {
        setButtonStyle(ui::ButtonStyle::Bordered);
        m_menu = new QMenu();
        // Each action holds its own copy of the option, since the next refresh replaces m_options
        // while the old menu may still be running. With exactly one option there is no menu and a
        // click adds at once.
        for (const DigitalOption& option : m_options)
            m_menu->addAction(digitalOptionMenuText(settings, option), this, [this, option] { addWith(option); });
    } else {
        setButtonStyle(ui::ButtonStyle::Prominent);
    }
    setEnabled(count > 0 && !m_options.empty());
}

void DigitalCartControl::addWith(const DigitalOption& option) {
    if (m_scope == Scope::allPhotos)
        buyAllDigitals(m_photoLibrary, m_orders, option, m_shell);
    else
        addDigitalFiles(m_orders, m_photos, option, m_shell);
}

}  // namespace corvane::buy
