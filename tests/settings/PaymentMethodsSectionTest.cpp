// The "Payment methods" section of the settings page: the list rules (append, remove by position, rename by
// position, positions past the end), and the rows that edit the store's list by position.
#include "StoreFixture.h"
#include "settings/sections/PaymentMethodsSection.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;
using Names = std::vector<QString>;

// Each edit runs on its own copy of the same three names, so no row depends on an earlier one.
// Positions count from 0: 2 is the last name, while 3 and -1 fall outside the list and must leave
// it unchanged. Empty and repeated names are accepted, so a name cannot serve as a key.
TEST(PaymentMethodRulesTest, editsByPositionAndIgnoresPositionsPastTheEnd) {
    const struct {
        const char* what;
        std::function<void(AppSettings&)> edit;
        Names after;
    } rows[] = {
        {"add appends", addPaymentMethod, {"Cash", "Card", "BACS", "New method"}},
        {"add twice repeats",
         [](AppSettings& s) { addPaymentMethod(s), addPaymentMethod(s); },
         {"Cash", "Card", "BACS", "New method", "New method"}},
        {"remove the middle", [](AppSettings& s) { removePaymentMethod(s, 1); }, {"Cash", "BACS"}},
        {"remove the last", [](AppSettings& s) { removePaymentMethod(s, 2); }, {"Cash", "Card"}},
        {"remove past the end", [](AppSettings& s) { removePaymentMethod(s, 3); }, {"Cash", "Card", "BACS"}},
        {"remove before the start", [](AppSettings& s) { removePaymentMethod(s, -1); }, {"Cash", "Card", "BACS"}},
        {"rename to empty", [](AppSettings& s) { renamePaymentMethod(s, 0, {}); }, {"", "Card", "BACS"}},
        {"rename to a repeat", [](AppSettings& s) { renamePaymentMethod(s, 2, "Card"); }, {"Cash", "Card", "Card"}},
        {"rename past the end", [](AppSettings& s) { renamePaymentMethod(s, 3, "Cheque"); }, {"Cash", "Card", "BACS"}},
    };
    for (const auto& row : rows) {
        AppSettings settings;
        settings.paymentMethods = {"Cash", "Card", "BACS"};
        row.edit(settings);
        EXPECT_EQ(settings.paymentMethods, row.after) << row.what;
    }
}

class PaymentMethodsSectionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeStore();
        // The names are stored before the section is built, so its first rows come from
        // construction and not from a later change.
        store->catalogue().editSettings([](AppSettings& s) { s.paymentMethods = {"Cash", "Card", "BACS"}; });
        section = std::make_unique<PaymentMethodsSection>(store->catalogue());
    }
    void TearDown() override {
        // The section follows the store's catalogue, so it goes before the store, and both go
        // before the base fixture is torn down.
        section.reset();
        store.reset();
        StoreTest::TearDown();
    }
    const Names& stored() const { return store->catalogue().settings().paymentMethods; }
    // Reads the widgets and not the settings, so comparing with stored() checks that the rows kept
    // up.
    Names shown() const {
        Names names;
        for (qsizetype i = 0; i < section->rowCount(); ++i) names.push_back(section->nameField(i)->text());
        return names;
    }
    // Sends real keys, because setText() does not emit QLineEdit's textEdited signal. Selecting
    // everything first makes the typing replace the old name. An empty text needs its own
    // Backspace, since keyClicks() with no characters would send nothing.
    void retype(qsizetype position, const QString& text) {
        QLineEdit* field = section->nameField(position);
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    std::unique_ptr<store::ContentStore> store;
    std::unique_ptr<PaymentMethodsSection> section;
};

TEST_F(PaymentMethodsSectionTest, rowsAddRenameAndRemoveByPosition) {
    EXPECT_EQ(shown(), stored());
    section->addButton()->click();
    section->addButton()->click();
    EXPECT_EQ(stored(), (Names{"Cash", "Card", "BACS", "New method", "New method"}));
    // Both new rows hold the same name, so only the position tells them apart: 4 changes and 3
    // keeps "New method". No Return is sent, so the store must follow the typing itself.
    retype(4, "Voucher");
    EXPECT_EQ(stored(), (Names{"Cash", "Card", "BACS", "New method", "Voucher"}));

    section->removeButton(1)->click();
    EXPECT_EQ(stored(), (Names{"Cash", "BACS", "New method", "Voucher"}));
    EXPECT_EQ(shown(), stored());

    // A cleared name is stored empty and its row stays.
    retype(0, {});
    EXPECT_EQ(stored(), (Names{"", "BACS", "New method", "Voucher"}));
    EXPECT_EQ(section->rowCount(), 4);

    // Removing everything leaves only the add button; a list set elsewhere shows at once.
    while (section->rowCount() > 0) section->removeButton(0)->click();
    EXPECT_TRUE(stored().empty());
    store->catalogue().editSettings([](AppSettings& s) { s.paymentMethods = {"Card"}; });
    EXPECT_EQ(shown(), (Names{"Card"}));
}

TEST_F(PaymentMethodsSectionTest, aFieldWhoseRowWentWritesNothing) {
    // The pointer is taken while there are three rows. Once the first row goes, position 2 lies
    // past the two names left, so a key typed here must neither rename "BACS" nor add a name.
    QLineEdit* last = section->nameField(2);
    last->setFocus();
    section->removeButton(0)->click();
    ASSERT_EQ(section->rowCount(), 2);
    // The last row's field is on its way out but still takes keys until the event loop deletes it.
    QTest::keyClicks(last, "x");
    EXPECT_EQ(stored(), (Names{"Card", "BACS"}));
}

TEST_F(PaymentMethodsSectionTest, renamingAMethodLeavesRecordedPaymentsAlone) {
    // The payment carries its own method text, so renaming and then removing position 1 must leave
    // it reading "Card".
    store->orderBook().addPayment(50, QStringLiteral("Card"));
    retype(1, "Debit card");
    section->removeButton(1)->click();
    ASSERT_EQ(store->orderBook().activeOrder().payments.size(), 1u);
    EXPECT_EQ(store->orderBook().activeOrder().payments[0].method, "Card");
}

}  // namespace
}  // namespace corvane::test
