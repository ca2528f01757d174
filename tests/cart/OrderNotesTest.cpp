// The order-notes editor: typed notes reach the active order and are saved; notes from elsewhere show and
// change nothing.
#include "CartFooterFixture.h"

#include "cart/OrderNotesEditor.h"
#include "model/Json.h"
#include "store/core/StoreRecords.h"

#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace corvane;

// Runs the editor over the fixture's store, so a test can drive it from both sides: by keys into
// its text field, or by changing the order book and reading what the field shows.
class OrderNotesTest : public test::CartFooterTest {
protected:
    // The base comes first because the editor is built from the store and state it provides. The
    // editor is shown so that its field can take focus and has a laid-out height to measure.
    void SetUp() override {
        CartFooterTest::SetUp();
        editor = std::make_unique<cart::OrderNotesEditor>(store->orderBook(), *store, state);
        editor->resize(500, 200);
        editor->show();
    }
    std::unique_ptr<cart::OrderNotesEditor> editor;
};

TEST_F(OrderNotesTest, typedNotesAreStoredAndSaved) {
    QTextEdit* field = editor->textEdit();
    EXPECT_EQ(field->placeholderText(), "Notes for this order…");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Frame in oak"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("Deliver Friday"));
    EXPECT_EQ(store->orderBook().activeOrder().orderNotes, "Frame in oak\nDeliver Friday");
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_EQ(field->textCursor().position(), field->toPlainText().size()) << "typing never moves the cursor";
}

// The field holds 3 characters and is then given kLongestText more, so 3 of the inserted ones fall
// past the limit. The stored notes keep Oak and kLongestText - 3 of the x run, and the y typed
// afterwards is left out too.
TEST_F(OrderNotesTest, notesPastTheLongestTextARecordHoldsAreLeftOutAndTheFolioSaves) {
    QTextEdit* field = editor->textEdit();
    QTest::keyClicks(field, QStringLiteral("Oak"));
    field->insertPlainText(QString(json::kLongestText, QLatin1Char('x')));
    QTest::keyClicks(field, QStringLiteral("y"));
    EXPECT_EQ(store->orderBook().activeOrder().orderNotes,
              QStringLiteral("Oak") + QString(json::kLongestText - 3, QLatin1Char('x')));
    EXPECT_TRUE(json::serialize(store->folioSnapshot()).has_value());
}

TEST_F(OrderNotesTest, anotherCustomersNotesShowAndChangeNothing) {
    store->orderBook().setActiveOrderNotes(QStringLiteral("First customer"));
    // Taken before addOrder, which makes the new order the active one.
    const QUuid first = store->orderBook().activeOrder().id;
    store->orderBook().addOrder();
    store->orderBook().setActiveOrderNotes(QStringLiteral("Second customer"));
    EXPECT_EQ(editor->textEdit()->toPlainText(), "Second customer");
    // Settling here separates the setup edits from selectOrder, so the effects read below belong
    // to choosing the customer.
    settle();

    store->orderBook().selectOrder(first);
    EXPECT_EQ(editor->textEdit()->toPlainText(), "First customer");
    EXPECT_EQ(effects(), test::kNoEffects) << "choosing a customer only shows their notes";

    settle();
    store->orderBook().setActiveCustomerName(QStringLiteral("Ada"));
    EXPECT_FALSE(store->isSavePending()) << "a change that leaves the notes as they were asks for nothing";
}

// Heights are compared as differences, so the frame and margins cancel out. Five lines stand 5 - 3
// = 2 lines above the minimum, and twelve stop at eight, 8 - 3 = 5 above it.
TEST_F(OrderNotesTest, theFieldGrowsFromThreeToEightLines) {
    QTextEdit* field = editor->textEdit();
    const int three = field->height();
    store->orderBook().setActiveOrderNotes(QStringLiteral("a\nb\nc\nd\ne"));
    const int five = field->height();
    store->orderBook().setActiveOrderNotes(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
    const int most = field->height();
    store->orderBook().setActiveOrderNotes(QStringLiteral("one line"));
    EXPECT_EQ(field->height(), three);
    const int line = field->fontMetrics().lineSpacing();
    EXPECT_NEAR(five - three, 2 * line, 2);
    EXPECT_NEAR(most - three, 5 * line, 2);
}
