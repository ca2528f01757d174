// A cart line on the customer display: showing a line's thumbnail (with the
// watermark when it is switched on), the line button's toggle, the arrow keys' stepping through the cart,
// and the presentation going when its screen does.
#include "CartLineRowFixture.h"

#include "cart/CartCustomerDisplay.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationViews.h"
#include "render/display/WatermarkOverlay.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace corvane;
using cart::CartCustomerDisplay;

namespace {

// The helpers judge the display by grabbing the customer window and reading its pixels, so a test
// can tell that the right picture is drawn and not merely that the right id is recorded.
class CartCustomerDisplayTest : public test::CartLineTest {
protected:
    /// The customer screen as it shows now, at its own size.
    QImage customerPicture() const {
        // With no window the result is a null image, which shownColour turns into an invalid
        // colour. A comparison with a real colour then fails instead of reading a pixel that does
        // not exist.
        auto* window = state->presenter.window();
        return window ? window->grab().toImage() : QImage();
    }
    /// The colour in the middle of the customer screen: the colour of the thumbnail shown there.
    QColor shownColour() const {
        const QImage picture = customerPicture();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    /// Five lines; the third has no thumbnail. Colours: red, green, -, blue, yellow.
    std::vector<CartItem> fiveLines() {
        // The lines go into the cart and are also returned, so tests can compare ids by position.
        // The gap at index 2 is what the stepping test has to pass over.
        std::vector<CartItem> lines{
            line(CartLineKind::product, "One", thumbnail("one", Qt::red)),
            line(CartLineKind::product, "Two", thumbnail("two", Qt::green)),
            line(CartLineKind::collection, "Three"),
            line(CartLineKind::product, "Four", thumbnail("four", Qt::blue)),
            line(CartLineKind::digital, "Five", thumbnail("five", Qt::yellow)),
        };
        setCart(lines);
        return lines;
    }
};

// The overlay is already in the window while the watermark is off, and switching the preference
// takes effect on the open presentation without showing the line again.
TEST_F(CartCustomerDisplayTest, ShowsTheThumbnailFullScreenWithTheWatermarkWhileItIsOn) {
    const auto lines = fiveLines();
    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    store->catalogue().editSettings([](AppSettings& s) { s.companyName = QStringLiteral("Lumen Studio"); });

    // The rest of the test uses the window, so a refusal to show ends it here.
    ASSERT_TRUE(display.show(lines[0]));
    EXPECT_EQ(state->presentingItemID, lines[0].id);
    EXPECT_TRUE(display.isShown(lines[0].id));
    auto* window = state->presenter.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), customerScreen().geometry);
    EXPECT_NE(window->findChild<display::PresentationProductView*>(), nullptr);
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    EXPECT_TRUE(mainWindow().isActiveWindow()) << "the photographer keeps the keyboard";

    auto* watermark = window->findChild<display::WatermarkOverlay*>();
    ASSERT_NE(watermark, nullptr);
    EXPECT_FALSE(watermark->isOn());
    // Taken while the watermark is off, to compare with a grab made after the switch; the
    // overlay's own flag would not prove that anything was painted.
    const QImage plain = customerPicture();
    prefs().setValue(QString::fromLatin1(display::watermarkPreferenceKey), true);
    EXPECT_TRUE(watermark->isOn());
    EXPECT_EQ(watermark->text(), QStringLiteral("Copyright Lumen Studio"));
    EXPECT_NE(customerPicture(), plain) << "the watermark is drawn over the picture";
    // For a person to look at: CORVANE_GALLERY_DIR=folder.
    if (const QString gallery = qEnvironmentVariable("CORVANE_GALLERY_DIR"); !gallery.isEmpty())
        customerPicture().save(QDir(gallery).filePath(QStringLiteral("cart-customer-display.png")));
}

// Three ways to have no usable picture: a file that is not an image, a path with no file behind
// it, and a line with no thumbnail at all. Each must leave both the presenter and the remembered
// id as they were.
TEST_F(CartCustomerDisplayTest, ShowingWhatCannotBeShownChangesNothing) {
    const QString notAnImage = QDir(dataRoot()).filePath(QStringLiteral("cart/broken.png"));
    writeFile(notAnImage, "not a picture");
    const CartItem broken = line(CartLineKind::product, "Broken", notAnImage);
    const CartItem missing = line(CartLineKind::product, "Missing", dataRoot() + QStringLiteral("/cart/gone.png"));
    const CartItem bare = line(CartLineKind::custom, "Bare");
    const CartItem good = line(CartLineKind::product, "Good", thumbnail("good", Qt::red));
    setCart({broken, missing, bare, good});

    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    for (const CartItem& l : {broken, missing, bare}) {
        SCOPED_TRACE(l.title.toStdString());
        EXPECT_FALSE(display.show(l));
        EXPECT_FALSE(state->presenter.isPresenting());
        EXPECT_FALSE(state->presentingItemID);
    }
    EXPECT_FALSE(display.canShow(bare));

    // The line used here has a good thumbnail, so the refusal can come only from the single-screen
    // setting.
    store->catalogue().setSingleScreenOnly(true);
    EXPECT_FALSE(display.canShow(good));
    EXPECT_FALSE(display.show(good));
    EXPECT_FALSE(state->presenter.isPresenting());
    EXPECT_FALSE(state->presentingItemID);
}

// One button has three outcomes, taken in order: nothing showing starts a presentation, another
// line swaps the picture, and the line already showing ends it and clears the remembered id.
TEST_F(CartCustomerDisplayTest, TheLineButtonSwapsThePictureInTheSameWindowAndStopsItsOwnLine) {
    const auto lines = fiveLines();
    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    display.toggle(lines[0]);
    auto* window = state->presenter.window();
    ASSERT_NE(window, nullptr);

    display.toggle(lines[1]);
    // Compares window pointers: closing and reopening would give a different window even if the
    // picture came out right.
    EXPECT_EQ(state->presenter.window(), window) << "another line swaps the picture, the window stays";
    EXPECT_EQ(state->presentingItemID, lines[1].id);
    EXPECT_FALSE(display.isShown(lines[0].id));
    EXPECT_EQ(shownColour(), QColor(Qt::green));

    display.toggle(lines[1]);
    EXPECT_FALSE(state->presenter.isPresenting());
    EXPECT_FALSE(state->presentingItemID);
}

// A step starts from the cart position of the presenting line and looks onward in the given
// direction for one that can be shown. From index 1, a step of 1 skips index 2 and lands on index
// 3.
TEST_F(CartCustomerDisplayTest, ArrowsStepThroughTheLinesWithThumbnailsWithoutWrapping) {
    auto lines = fiveLines();
    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    EXPECT_FALSE(display.step(1)) << "nothing presenting";

    ASSERT_TRUE(display.show(lines[1]));
    EXPECT_TRUE(display.step(1));
    EXPECT_EQ(state->presentingItemID, lines[3].id) << "the line without a thumbnail is passed over";
    EXPECT_EQ(shownColour(), QColor(Qt::blue));
    EXPECT_TRUE(display.step(1));
    EXPECT_FALSE(display.step(1)) << "no wrapping after the last line";
    EXPECT_EQ(state->presentingItemID, lines[4].id);
    EXPECT_EQ(shownColour(), QColor(Qt::yellow));

    ASSERT_TRUE(display.show(lines[0]));
    EXPECT_FALSE(display.step(-1)) << "no wrapping before the first line";
    // A step that finds nothing returns false and leaves the current line presenting.
    EXPECT_EQ(state->presentingItemID, lines[0].id);

    // A thumbnail that no longer reads is passed over too, so the arrows never stick on it.
    QFile::remove(lines[1].thumbnailPath);
    // Starting at index 0, index 1 has lost its file and index 2 never had one, so a single step
    // reaches index 3.
    EXPECT_TRUE(display.step(1));
    EXPECT_EQ(state->presentingItemID, lines[3].id);

    // The presenting line removed from the cart: nowhere to step from.
    store->orderBook().removeCartLine(lines[3].id);
    // The id no longer matches a cart line, so neither direction has a starting point. The id
    // itself is kept, as the last check shows.
    EXPECT_FALSE(display.step(1));
    EXPECT_FALSE(display.step(-1));
    EXPECT_EQ(state->presentingItemID, lines[3].id);
}

TEST_F(CartCustomerDisplayTest, TheButtonSaysWhatItWillDo) {
    const auto lines = fiveLines();
    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    const QString show = QStringLiteral("Show this on the customer display");
    const QString stop = QStringLiteral("Stop showing on the customer display");
    const QString connect = QStringLiteral("Connect a second display to show this to the customer");

    EXPECT_EQ(display.buttonHelp(lines[0]), show);
    EXPECT_EQ(display.buttonSymbol(lines[0]), QStringLiteral("rectangle.on.rectangle"));
    display.show(lines[0]);
    EXPECT_EQ(display.buttonHelp(lines[0]), stop);
    EXPECT_EQ(display.buttonSymbol(lines[0]), QStringLiteral("rectangle.on.rectangle.fill"));
    EXPECT_EQ(display.buttonHelp(lines[1]), show);
    store->catalogue().setSingleScreenOnly(true);
    EXPECT_EQ(display.buttonHelp(lines[0]), connect);
}

TEST_F(CartCustomerDisplayTest, TheScreenGoingTakesThePresentationDownAndTheArrowsBringItBack) {
    const auto lines = fiveLines();
    CartCustomerDisplay display(store->orderBook(), store->catalogue(), prefs(), *state);
    ASSERT_TRUE(display.show(lines[0]));

    unplugCustomer();
    // Lets the application handle the screen's removal before the state is read.
    settle();
    EXPECT_FALSE(state->presenter.isPresenting());
    // Presenting and remembering are separate: the presenter stops, but the id stays, which is why
    // isShown cannot go by the id alone.
    EXPECT_EQ(state->presentingItemID, lines[0].id) << "the line is remembered";
    EXPECT_FALSE(display.isShown(lines[0].id));
    EXPECT_FALSE(display.canShow(lines[0]));
    EXPECT_FALSE(display.step(1)) << "one screen: nothing can be shown";

    plugCustomerBack();
    EXPECT_EQ(display.buttonHelp(lines[0]), QStringLiteral("Show this on the customer display"));
    EXPECT_TRUE(display.step(1));
    EXPECT_TRUE(display.isShown(lines[1].id));
}

}  // namespace
