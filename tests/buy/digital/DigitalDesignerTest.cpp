// The digital-files designer: which photo panels it shows, the selection with its hint and Clear, the
// single-item products and the cart card.
#include "buy/products/DesignerScreensFixture.h"

#include "buy/digital/DigitalCart.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/digital/DigitalPanels.h"
#include "buy/digital/DigitalPhotoGrid.h"
#include "model/AppSettings.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Sets just the four fields these tests depend on; the rest keep the defaults of DigitalOption. An
// option counts as enabled unless the caller passes false.
DigitalOption option(const QString& name, bool perImage, double price, bool enabled = true) {
    DigitalOption o;
    o.name = name;
    o.perImage = perImage;
    o.price = price;
    o.enabled = enabled;
    return o;
}

class DigitalDesignerTest : public DesignerScreensTest {
protected:
    // Writes the settings before the designer is constructed, so it starts out with these options.
    // The price tiers are cleared so that the price a test expects is the option's own, such as 49
    // for the Slideshow. Each call builds another designer over the same services.
    buy::DigitalDesigner* makeDesigner(std::vector<DigitalOption> options) {
        editSettings([&](AppSettings& s) {
            s.digitalOptions = std::move(options);
            s.digitalPriceTiers.clear();
        });
        auto* designer = new buy::DigitalDesigner(services());
        show(designer);
        return designer;
    }
};

TEST_F(DigitalDesignerTest, PanelsFollowTagsAndSelection) {
    // b is added before a, so the order of adding differs from the file-name order checked below.
    const ImageItem b = addPhoto("b", 300, 200, Qt::blue);
    const ImageItem a = addPhoto("a", 300, 200, Qt::red);
    buy::DigitalDesigner* designer = makeDesigner({option("File", true, 15)});
    EXPECT_FALSE(shown(designer->taggedPanel())) << "no photo is tagged Digital";
    buy::DigitalPhotoPanel* selection = designer->selectionPanel();
    EXPECT_TRUE(shown(selection->hint()));
    EXPECT_FALSE(shown(selection->header()->clearButton()));
    EXPECT_FALSE(selection->control()->isEnabled());
    EXPECT_EQ(designer->allHeader()->countLabel()->text(), "(2)");

    // The third identifier belongs to no photo. It stays in the selection, which still counts 3
    // after adding, while the panel and the cart go by the 2 photos found.
    state->setDigitalSelection({a.id, b.id, QUuid::createUuid()});
    EXPECT_EQ(selection->header()->countLabel()->text(), "(2)") << "an identifier without its photo is not shown";
    ASSERT_EQ(selection->grid()->photos().size(), 2u);
    EXPECT_EQ(selection->grid()->photos()[0].filename, "a.jpg") << "file-name order";
    EXPECT_FALSE(shown(selection->hint()));

    selection->control()->click();
    EXPECT_EQ(cart().size(), 2u);
    EXPECT_EQ(shell.cartShown, 1);
    EXPECT_EQ(state->digitalSelection().size(), 3) << "adding keeps the selection";
    EXPECT_EQ(designer->cartCount()->text(), "2 items");

    selection->header()->clearButton()->click();
    EXPECT_TRUE(state->digitalSelection().isEmpty());
    EXPECT_TRUE(shown(selection->hint()));
    EXPECT_FALSE(shown(selection->header()->clearButton()));

    // The list is copied, changed and set back whole. The selection is empty by now, so the Tagged
    // panel appears through the tag alone, and one tagged photo gives (1).
    std::vector<ImageItem> items = store->photoLibrary().items();
    items[0].tagIDs = {tagID("Digital")};
    store->photoLibrary().setItems(items);
    EXPECT_TRUE(shown(designer->taggedPanel()));
    EXPECT_EQ(designer->taggedPanel()->header()->countLabel()->text(), "(1)");
}

TEST_F(DigitalDesignerTest, ProductListAndCartCard) {
    struct Row {
        std::vector<DigitalOption> options;
        bool message;
        std::size_t addButtons;
    };
    // A disabled option counts as none, hence the message. A per-image option silences the message
    // but gets no Add button; only the others do, so the third row has 2 for its three options.
    const std::vector<Row> rows{
        {{option("Off", false, 5, false)}, true, 0},
        {{option("File", true, 15)}, false, 0},
        {{option("File", true, 15), option("Slideshow", false, 49), option("USB", false, 20)}, false, 2},
    };
    for (const Row& row : rows) {
        buy::DigitalDesigner* designer = makeDesigner(row.options);
        EXPECT_EQ(shown(designer->noOptionsMessage()), row.message);
        EXPECT_EQ(designer->singleItemButtons().size(), row.addButtons);
    }
    buy::DigitalDesigner* designer = makeDesigner(rows.back().options);
    EXPECT_EQ(designer->noOptionsMessage()->text(),
              "No digital options enabled — add or switch them on in Settings (Ctrl+,).");
    EXPECT_EQ(designer->cartCount()->text(), "0 items");
    // Button 0 is the Slideshow, second in the options, because the per-image File has no button.
    designer->singleItemButtons()[0]->click();
    ASSERT_EQ(cart().size(), 1u);
    EXPECT_EQ(cart()[0].title, "Slideshow");
    EXPECT_EQ(cart()[0].price, 49);
    EXPECT_EQ(shell.cartShown, 1);
    EXPECT_EQ(designer->cartCount()->text(), "1 item");
    EXPECT_EQ(designer->viewCartButton()->text(), "View Cart (1)");
}

}  // namespace
}  // namespace corvane::test
