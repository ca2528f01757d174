#pragma once
// The Buy screen's state over a store without starter content in a private data folder, and a shell that
// counts the requests to show the cart: what the product designers' Add to Cart actions work on.

#include "ui/section/SectionContext.h"

#include "buy/state/BuyStateFixture.h"
#include "store/OrderBook.h"

#include <vector>

namespace corvane::buy {

class ProductStoreTest : public test::BuyStateTest {
protected:
    struct Shell : ui::ShellRequests {
        void selectSection(ui::AppSection) override {}
        void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
        void showCart() override { ++cartShown; }
        void showWelcome() override {}
        void showShortcuts() override {}
        void showHelp() override {}
        void openCrop(const ImageItem&) override {}
        void showNotice(const QString&) override {}
        int cartShown = 0;
    };

    const std::vector<CartItem>& cart() const { return store->orderBook().activeOrder().cart; }

    Shell shell;
};

}  // namespace corvane::buy
