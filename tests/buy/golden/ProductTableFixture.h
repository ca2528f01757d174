#pragma once
// The Buy screen's products as a table of named designs, one or more per category (framed single, collage,
// cluster, print, canvas, wall art, album, print box, digital), over a store with fixed photos ("a.jpg",
// "b.jpg", "c.jpg", "d.jpg"), a moulding, mounts, framed options and wording, rate cards, print and canvas
// sizes, layouts priced by bands, album and print-box options, and digital tiers. The picture and cart-line
// tests go through the same rows, so a drawing and its wording are always of the same design.

#include "buy/framed/CartFixture.h"
#include "buy/preview/PreviewFixture.h"

#include "model/CustomerOrder.h"
#include "model/ProductCategory.h"
#include "support/LocaleScope.h"

#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corvane::test {

class ProductTableTest;

/// One design of the table: its name (also the stem of its golden images), its category, how it is set up
/// on the Buy screen's state, and whether its pictures carry lettering (wording, a lid's text, a title).
struct ProductRow {
    const char* name;
    ProductCategory category;
    std::function<void(ProductTableTest&)> design;
    bool lettered = false;
};

class ProductTableTest : public PreviewTest {
public:
    /// Every row, in category order.
    static const std::vector<ProductRow>& rows();

    /// Empties the active cart, then sets up `row` on the state on a fresh Buy screen state and shows its category.
    void apply(const ProductRow& row);
    /// Adds the design on screen to the active cart as its category's Add to Cart does (the print box with
    /// the loose prints of the photos tagged "Print"; digital rows as their rows say), waiting for drawing
    /// jobs; the lines it added.
    std::vector<CartItem> addToCart(const ProductRow& row);
    /// The texts of the row's add controls with the prices they show: the designer's Add to Cart, the print
    /// box's two buttons, the digital designer's add control for the selection and its Buy all.
    QStringList addLabels(const ProductRow& row);
    /// Paints the preview of the design on screen into `area`: the product drawing fitted on the grey
    /// stage for framed and flat designs, the customer display's fitted view for the album and the print box.
    void paintPreview(QPainter& painter, const QRectF& area);

    QUuid a, b, c, d;  ///< landscape, portrait, landscape, portrait photos of those file names
    QUuid frame, oak;  ///< a plain moulding and one with a price uplift
    QUuid creamMount, blackMount;
    QUuid printTag;
    QUuid glassOption, engravingField;
    QUuid bandedLayout, wallArtLayout, clusterLayout, singleLayout, namesText;
    QUuid photoBook, keepsakeBox;
    /// What a digital row adds, set by its design step.
    std::function<void(ProductTableTest&)> digitalAdd;
    CountingShell shell;
    /// Prices on the buttons are written as a studio in Britain reads them, whatever the machine's locale.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};

protected:
    void SetUp() override;

private:
    QUuid addNamedPhoto(const QImage& picture, const QString& name);
};

}  // namespace corvane::test
