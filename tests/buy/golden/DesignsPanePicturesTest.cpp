// The Designs pane with a card for each framed and flat kind of the product table (a mounted single, a collage
// on a layout with wording, a cluster, a print, a canvas and wall art), saved from the Buy screen one after
// another, against a golden image: the cards' pictures are drawn from the designs as they were saved, so a
// design that is resolved or drawn differently shows here.
#include "ProductTableFixture.h"

#include "GoldenImage.h"
#include "buy/designs/DesignsPane.h"
#include "buy/designs/DesignsPaneView.h"
#include "buy/state/BuyState.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace corvane::test {
namespace {

TEST_F(ProductTableTest, TheDesignsPaneShowsACardPerSavedDesign) {
    const std::vector<const char*> saved{"single-mounted-options", "collage-layout-bands-wording",
                                         "cluster-own-mounts",     "print-priced-size",
                                         "canvas-zoomed",          "wallart-layout"};
    // Every row's state starts afresh; the order book, and so the pane's designs, stay.
    for (const char* name : saved) {
        const auto row =
            std::ranges::find_if(rows(), [&](const ProductRow& r) { return std::strcmp(r.name, name) == 0; });
        ASSERT_NE(row, rows().end()) << name;
        apply(*row);
        buy::saveDesignToPane(*state);
    }
    QWidget window;
    window.resize(240, 1180);
    auto* pane = new buy::DesignsPaneView(*state, &window);
    pane->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("buy-designs-pane-cards"), window.grab().toImage(), withText));
}

}  // namespace
}  // namespace corvane::test
