// The "Currency & Tax" section of the settings page: the currency list and what choosing stores, the tax
// label and the rate row's label that follows it, and the rate as typed. The General tab with both of its
// money sections is also written as a PNG file (in $CORVANE_GALLERY_DIR, else the temporary folder).
#include "support/LocaleScope.h"
#include "SettingsPageContextFor.h"
#include "StoreFixture.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "settings/kit/SectionCard.h"
#include "settings/SettingsView.h"
#include "settings/fields/NumberField.h"
#include "settings/sections/CurrencySection.h"
#include "settings/sections/PaymentMethodsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/section/NoShellRequests.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

class CurrencySectionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
        section = std::make_unique<CurrencySection>(store->catalogue());
    }
    void TearDown() override {
        section.reset();
        store.reset();
        StoreTest::TearDown();
    }
    /// Types `text` into the rate field and presses Return.
    void typeRate(const QString& text) {
        QLineEdit* edit = section->taxRateField()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<CurrencySection> section;
};

TEST_F(CurrencySectionTest, thePickerOffersFiveCurrenciesAndStoresTheCode) {
    QComboBox* picker = section->currencyPicker();
    const QStringList texts{"£ GBP", "€ EUR", "$ USD", "$ AUD", "$ CAD"};
    const QStringList codes{"GBP", "EUR", "USD", "AUD", "CAD"};
    ASSERT_EQ(picker->count(), texts.size());
    for (int i = 0; i < picker->count(); ++i) {
        EXPECT_EQ(picker->itemText(i), texts[i]);
        EXPECT_EQ(picker->itemData(i).toString(), codes[i]);
    }
    EXPECT_EQ(picker->currentText(), "£ GBP");

    picker->activated(1);
    EXPECT_EQ(store->catalogue().settings().currencyCode, "EUR");
    EXPECT_TRUE(store->catalogue().settings().formatCurrency(12).contains(QStringLiteral("€")));

    // A code from elsewhere that is none of the five shows no choice and stays until the user picks.
    store->catalogue().editSettings([](AppSettings& s) { s.currencyCode = QStringLiteral("JPY"); });
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(store->catalogue().settings().currencyCode, "JPY");
    picker->activated(4);
    EXPECT_EQ(store->catalogue().settings().currencyCode, "CAD");
    EXPECT_EQ(picker->currentText(), "$ CAD");
}

TEST_F(CurrencySectionTest, theTaxLabelIsStoredAsTypedAndNamesTheRateRow) {
    EXPECT_EQ(section->taxRateLabel()->text(), "VAT rate");
    QLineEdit* label = section->taxLabelField();
    EXPECT_EQ(label->placeholderText(), "VAT");

    // Each keystroke is stored; only an empty label falls back to "VAT".
    const struct {
        QString typed, rowLabel;
    } rows[] = {{"Sales tax", "Sales tax rate"}, {" ", "  rate"}, {"", "VAT rate"}, {"GST ", "GST  rate"}};
    for (const auto& row : rows) {
        label->setFocus();
        label->selectAll();
        if (row.typed.isEmpty())
            QTest::keyClick(label, Qt::Key_Backspace);
        else
            QTest::keyClicks(label, row.typed);
        EXPECT_EQ(store->catalogue().settings().vatLabel, row.typed);
        EXPECT_EQ(section->taxRateLabel()->text(), row.rowLabel);
    }
    // A label changed elsewhere (settings sync) shows at once.
    store->catalogue().editSettings([](AppSettings& s) { s.vatLabel = QStringLiteral("TVA"); });
    EXPECT_EQ(label->text(), "TVA");
    EXPECT_EQ(section->taxRateLabel()->text(), "TVA rate");
}

TEST_F(CurrencySectionTest, theRateIsStoredAsTypedWhenItReads) {
    EXPECT_EQ(section->taxRateField()->lineEdit()->placeholderText(), "rate");
    EXPECT_EQ(section->taxRateField()->unitLabel(), "%");
    const struct {
        QString typed;
        double stored;
    } rows[] = {{"17.5", 17.5}, {"abc", 17.5}, {"-5", -5}, {"0", 0}, {"150", 150}};
    for (const auto& row : rows) {
        typeRate(row.typed);
        EXPECT_EQ(store->catalogue().settings().vatRatePercent, row.stored) << row.typed.toStdString();
    }
    EXPECT_EQ(section->taxRateField()->lineEdit()->text(), "150");

    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    typeRate(QStringLiteral("17,5"));
    EXPECT_EQ(store->catalogue().settings().vatRatePercent, 17.5);
}

TEST_F(CurrencySectionTest, theGeneralTabShowsBothMoneySections) {
    prefs().setValue("vmv.exp.pricing", true);
    prefs().setValue("vmv.exp.payments", true);
    ui::NoShellRequests shell;
    SettingsPageContext context = settingsPageContextFor(*store, shell);
    SettingsView page(std::move(context), SettingsTab::general, std::nullopt);
    page.resize(900, 700);
    page.show();
    ASSERT_TRUE(qobject_cast<CurrencySection*>(page.card(QStringLiteral("pricing"))->content()));
    auto* payments = qobject_cast<PaymentMethodsSection*>(page.card(QStringLiteral("payments"))->content());
    ASSERT_TRUE(payments);
    const QString count = page.card(QStringLiteral("payments"))->header()->countText();
    EXPECT_EQ(count, QString::number(payments->rowCount()));
    payments->removeButton(0)->click();
    EXPECT_EQ(page.card(QStringLiteral("payments"))->header()->countText(), QString::number(payments->rowCount()));
    EXPECT_NE(page.card(QStringLiteral("payments"))->header()->countText(), count);

    // The removed row is deleted in one turn of the event loop, the page laid out again in the next.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(page.grab().save(corvane::test::galleryPath(QStringLiteral("settings-money-page.png"))));
}

}  // namespace
}  // namespace corvane::test
