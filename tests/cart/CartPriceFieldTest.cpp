// The unit-price field of a line: typing commits at once, leaving tidies the text or gives the old price
// back, and a price changed elsewhere shows unless the person is typing.
#include "cart/CartPriceField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Drives a real price field in a shown window with key presses and focus changes, recording each
// price it commits through the callback. A second line edit exists only to take the focus away,
// which is what ends an edit. The window has to be active before setFocus, since Qt gives keyboard
// focus only within the active window.
TEST(CartPriceFieldTest, TypingCommitsLeavingTidies) {
    QWidget window;
    std::vector<double> commits;
    auto* field = new cart::CartPriceField(
        25, false, [&](double price) { commits.push_back(price); }, &window);
    auto* elsewhere = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(field->text(), QStringLiteral("25"));

    field->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(field->selectedText(), QStringLiteral("25")) << "focusing selects the price";
    QTest::keyClicks(field, QStringLiteral("12,5"));
    // The first key replaces the selected 25, so the texts read in turn are 1, 12, 12, and 12,5:
    // one commit for each key.
    EXPECT_EQ(commits, (std::vector<double>{1, 12, 12, 12.5})) << "a trailing comma is 12 as typed";
    field->setPrice(99);  // the store's answer while typing leaves the text alone
    EXPECT_EQ(field->text(), QStringLiteral("12,5"));
    elsewhere->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("12.50"));
    EXPECT_EQ(commits.back(), 12.5);

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(commits.back(), 12.5) << "unreadable text gives back the price";
    EXPECT_EQ(field->text(), QStringLiteral("12.50"));

    // The focus leaves first because setPrice does not touch the text while the field is being
    // edited.
    elsewhere->setFocus();
    field->setPrice(0);
    EXPECT_EQ(field->text(), QString()) << "0 shows the placeholder";
}

// Runs once for each kind of line, as only a custom line may go below 0, and both must turn a
// typed -0,00 into plain 0.
TEST(CartPriceFieldTest, AZeroTypedWithASignCommitsZero) {
    for (const bool allowNegative : {false, true}) {
        SCOPED_TRACE(allowNegative ? "custom line" : "product line");
        QWidget window;
        std::vector<double> commits;
        auto* field = new cart::CartPriceField(
            25, allowNegative, [&](double price) { commits.push_back(price); }, &window);
        auto* elsewhere = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(field, QStringLiteral("-0,00"));
        elsewhere->setFocus();
        // Stops the test here if nothing was committed, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(commits.empty());
        EXPECT_EQ(commits.back(), 0);
        for (const double committed : commits) {
            if (committed == 0) {
                // -0.0 == 0 is true, so the comparison above cannot tell them apart; only the sign
                // bit can. Every commit is checked because the keys typed on the way commit too.
                EXPECT_FALSE(std::signbit(committed)) << "a cart line of -0.0";
            }
        }
        EXPECT_EQ(field->text(), QString());
    }
}

}  // namespace
}  // namespace corvane::test
