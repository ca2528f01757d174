// The cart screen as the photographer sees it, against golden images: a few lines of every kind (a picture,
// texts that wrap, a custom discount, a ticked line, a line being dragged), a long cart at the window's
// smallest size, the same cart scrolled to its middle and to its end, and the empty cart.
#include "CartLineRowFixture.h"

#include "GoldenImage.h"
#include "cart/CartLineFrame.h"
#include "cart/CartLineList.h"
#include "cart/CartLineRow.h"
#include "cart/CartThumb.h"
#include "cart/CartView.h"
#include "platform/Prompter.h"
#include "support/EventWaits.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

// Renders the whole cart screen and compares it with stored golden images. Each test fills the
// store's cart, then calls picture, which builds a new view over that store, lets it lay out,
// applies an optional change such as a scroll, waits for the thumbnails and returns the grabbed
// image for matchesGoldenImage. The cart has to be set before picture runs, and each view ends
// with its call, so a scroll position does not carry over into the next image.
class CartPicturesTest : public CartLineTest {
protected:
    /// A long cart whose texts each fit on one line: products with pictures, digital files, collections and
    /// custom lines in turn.
    std::vector<CartItem> longCart(int count) {
        std::vector<CartItem> lines;
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i + 1);
            CartItem l;
            // The kind repeats every four lines and the quantity below every three, so a pairing
            // of the two comes back only after twelve lines.
            switch (i % 4) {
                case 0:
                    // Each print has its own thumbnail name and a hue taken from its index: 0 for
                    // i = 0, 148 for i = 4, 296 for i = 8, then 444 % 360 = 84 for i = 12. The
                    // remainder keeps the hue within what fromHsv accepts.
                    l = line(CartLineKind::product, QStringLiteral("Framed print ") + n,
                             thumbnail(QStringLiteral("long-") + n, QColor::fromHsv((i * 37) % 360, 150, 200)));
                    l.subtitle = QStringLiteral("16 × 12 in · Walnut moulding");
                    l.detail = QStringLiteral("Ivory mount, 3 in");
                    break;
                case 1:
                    l = line(CartLineKind::digital, QStringLiteral("Digital file ") + n);
                    l.subtitle = QStringLiteral("High resolution");
                    break;
                case 2:
                    l = line(CartLineKind::collection, QStringLiteral("Heirloom collection ") + n);
                    l.notes = QStringLiteral("Deliver before the 12th");
                    break;
                default:
                    l = line(CartLineKind::custom, QStringLiteral("Retouching ") + n);
                    l.subtitle = QStringLiteral("Custom");
                    break;
            }
            l.quantity = 1 + i % 3;
            lines.push_back(l);
        }
        return lines;
    }

    /// The cart screen over the active cart at `size`, after `arrange`, with every picture it shows arrived.
    QImage picture(QSize size, const std::function<void(cart::CartView&)>& arrange = {}) {
        // Declared ahead of the view that receives it, so it is destroyed after the view.
        platform::ScriptedPrompter prompter;
        cart::CartView view(store->orderBook(), store->catalogue(), *store, prefs(), prompter, [] {});
        view.setScreen(mainScreen().screen);
        view.setGeometry(QRect(mainScreen().geometry.topLeft() + QPoint(40, 40), size));
        view.show();
        // Runs the pending show and layout events before arrange, which can depend on them:
        // scrolling to the end reads the bar's maximum, and that needs the lines laid out.
        QApplication::processEvents();
        if (arrange) arrange(view);
        QApplication::processEvents();
        // Asks for the frames afresh at each check, so rows brought in by a scroll count too. A
        // failed wait is recorded and the grab still happens; an ASSERT could not be used here, as
        // it needs a function returning void.
        EXPECT_TRUE(waitUntil([&] {
            for (cart::CartLineFrame* frame : view.lineList()->frames()) {
                const cart::CartThumb* thumb = frame->row()->thumb();
                // A thumb with no path has no picture to come. Without the path test its null
                // image would hold up the wait until it gave up.
                if (!thumb->path().isEmpty() && thumb->image().isNull()) return false;
            }
            return true;
        })) << "every picture shown arrives";
        return view.grab().toImage();
    }
};

TEST_F(CartPicturesTest, LinesOfEveryKind) {
    CartItem framed = line(CartLineKind::product, QStringLiteral("Framed print"), thumbnail("framed", Qt::darkCyan));
    framed.subtitle = QStringLiteral("20 × 16 in · Walnut moulding");
    framed.detail = QStringLiteral("Ivory mount, 3 in · IMG_4021.jpg");
    framed.notes = QStringLiteral(
        "Hang in the hallway, to the left of the mirror, at eye height; the customer will "
        "collect it on Friday afternoon and wants it wrapped in brown paper.");
    framed.quantity = 3;
    CartItem discount = line(CartLineKind::custom, QStringLiteral("Loyalty discount"));
    discount.subtitle = QStringLiteral("Returning family");
    discount.price = -25;
    CartItem files = line(CartLineKind::digital, QStringLiteral("Digital files"), thumbnail("files", Qt::darkYellow));
    CartItem heirloom = line(CartLineKind::collection, QStringLiteral("Heirloom collection"));
    heirloom.subtitle = QStringLiteral("Collection");
    heirloom.price = 450;
    setCart({framed, discount, files, heirloom});
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("cart-screen-lines"),
                                   picture(QSize(760, 720),
                                           [&](cart::CartView& v) {
                                               // The ids come from the local copies of the lines,
                                               // so the tick shows only if setCart stores them with
                                               // their ids unchanged.
                                               v.state().selectedCartIDs = {files.id};
                                               v.state().draggingCartItem = heirloom;
                                               // Called once after both changes, so listeners find
                                               // the tick and the drag together.
                                               v.state().notify();
                                           }),
                                   withText));
}

TEST_F(CartPicturesTest, ALongCartAtEverySize) {
    setCart(longCart(30));
    const auto scrollTo = [](std::function<int(QScrollBar&)> value) {
        // Captures value by copy because the returned function runs later, inside picture, when
        // scrollTo's own parameter is gone.
        return [value](cart::CartView& v) {
            QScrollBar& bar = *v.lineList()->verticalScrollBar();
            // The target is worked out from the bar only now, after layout, so the end picture can
            // ask for the real maximum. Qt clamps the value to the bar's range.
            bar.setValue(value(bar));
        };
    };
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("cart-screen-long-smallest"), picture(QSize(660, 560)), withText));
    // 1200 has to stay below the bar's maximum at this size, or clamping would make this the same
    // picture as the end one.
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("cart-screen-long-middle"),
                                   picture(QSize(760, 720), scrollTo([](QScrollBar&) { return 1200; })), withText));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("cart-screen-long-end"),
                                   picture(QSize(760, 720), scrollTo([](QScrollBar& bar) { return bar.maximum(); })),
                                   withText));
}

// Sets no cart, so it relies on the fixture starting with an empty one.
TEST_F(CartPicturesTest, TheEmptyCart) {
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("cart-screen-empty"), picture(QSize(760, 720)), withText));
}

}  // namespace
}  // namespace corvane::test
