#pragma once
// The Buy screen's state over a private store, with what the cart and Designs-pane tests put into it: a
// frame of the catalogue, Folio photos, a shell that counts the cart requests.

#include "buy/state/BuyStateFixture.h"
#include "ui/section/SectionContext.h"

#include <QStringList>

namespace corvane::test {

/// Counts the requests to show the cart; ignores the others.
class CountingShell final : public ui::ShellRequests {
public:
    void selectSection(ui::AppSection) override {}
    void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
    void showCart() override { ++cartRequests; }
    void showWelcome() override {}
    void showShortcuts() override {}
    void showHelp() override {}
    void openCrop(const ImageItem&) override {}
    void showNotice(const QString&) override {}
    int cartRequests = 0;
};

class CartTest : public BuyStateTest {
protected:
    /// Adds a frame "Oak" with a moulding `width` inches wide to the catalogue; its id.
    QUuid addFrame(double width = 1);
    /// Adds Folio photos of these names (landscape unless `portrait`); their ids in order.
    std::vector<QUuid> addPhotos(const QStringList& names, bool portrait = false);
    /// Puts the photo into the single frame and chooses the frame: a design that may be added.
    void designSingle(const QUuid& frame, const QUuid& photo);
    /// The active cart.
    const std::vector<CartItem>& cart() const;

    CountingShell shell;
};

}  // namespace corvane::test
