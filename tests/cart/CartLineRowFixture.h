#pragma once
// The cart's line tests: the two screens of the customer-display tests, a store in the test's private data
// folder with one customer whose cart the test fills, the cart screen's view state, and cart thumbnails
// written as small PNG files.

#include "DisplayFixture.h"

#include "cart/CartScreenState.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

#include <QColor>

#include <memory>
#include <vector>

namespace corvane::test {

class CartLineTest : public DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A line of `kind` titled `title`, priced 10; its thumbnail is `thumbnailPath` (may be empty).
    static CartItem line(CartLineKind kind, const QString& title, const QString& thumbnailPath = {});
    /// Writes a 120 × 90 cart thumbnail filled with `color` into the data folder's cart folder; its path.
    QString thumbnail(const QString& name, const QColor& color) const;
    /// Makes `lines` the active customer's cart.
    void setCart(std::vector<CartItem> lines);
    /// The active cart's line `id` as the store has it now.
    const CartItem& stored(QUuid id) const;

    platform::Preferences& prefs() { return *m_prefs; }

    std::unique_ptr<store::ContentStore> store;
    std::unique_ptr<cart::CartScreenState> state;

private:
    std::unique_ptr<platform::Preferences> m_prefs;
};

}  // namespace corvane::test
