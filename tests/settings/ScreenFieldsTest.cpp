// The settings page's number fields: lengths shown in the display unit and stored in inches, the two text
// forms (plain and locale), and the edit rules: a number is stored on Return or when the field loses the
// focus, anything else springs back, and a change from elsewhere never overwrites what the user is typing.
#include "ScreenFixture.h"

#include "settings/fields/InchesField.h"
#include "settings/fields/NumberField.h"
#include "settings/fields/NumberText.h"
#include "settings/fields/UnitBinding.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

using namespace corvane;
using namespace corvane::settings;

namespace {

TEST(ScreenUnitsTest, LengthsConvertBetweenInchesAndTheDisplayUnit) {
    struct Row {
        LengthUnit unit;
        double inches;
        double shown;
        const char* suffix;
    };
    const Row rows[] = {
        {LengthUnit::inches, 24, 24, "in"},         {LengthUnit::centimetres, 24, 60.96, "cm"},
        {LengthUnit::millimetres, 24, 609.6, "mm"}, {LengthUnit::centimetres, 50 / 2.54, 50, "cm"},
        {LengthUnit::millimetres, 0, 0, "mm"},
    };
    // Each row is checked in both directions, because a field shows with one function and stores
    // with the other. The tolerance is for factors such as 2.54 that have no exact binary form.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.suffix);
        EXPECT_NEAR(toDisplayUnit(row.inches, row.unit), row.shown, 1e-9);
        EXPECT_NEAR(fromDisplayUnit(row.shown, row.unit), row.inches, 1e-9);
        EXPECT_EQ(unitSuffix(row.unit), QString::fromLatin1(row.suffix));
    }
}

TEST(ScreenUnitsTest, PlainNumberText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {24, "24"},
        {40.25, "40.25"},
        {1.5, "1.5"},
        {0.125, "0.125"},
        {0.0, "0"},
        {-0.0, "0"},
        {-3, "-3"},
        {0.1, "0.1"},
        {60.96, "60.96"},
        {1e-7, "1e-07"},
        {210 / 25.4 * 25.4, "210"},  // 210.00000000000003: a length typed in millimetres, shown again
        {297 / 25.4 * 2.54, "29.7"},
        {25 / 25.4, "0.984251968503937"},
        {4e18, "4000000000000000000"},
        {-9.2233720368547758e18, "-9223372036854775808"},
        {9.2233720368547758e18, "9223372036854775808"},
        {nan, "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    // Fifteen significant digits are kept, which hides the rounding left by a unit conversion: 210
    // / 25.4 × 25.4 reads 210 again. Whole numbers are written out even at 4e18. The last two
    // finite rows sit at -2^63 and 2^63; the second is just past the largest signed 64-bit
    // integer, so a plain cast to that type would not hold it.
    for (const Row& row : rows) EXPECT_EQ(plainNumberText(row.value), QString::fromLatin1(row.text)) << row.text;
}

TEST(ScreenUnitsTest, ReadingTypedNumbers) {
    struct Row {
        const char* text;
        std::optional<double> plain;
        std::optional<double> german;   ///< read in de_DE
        std::optional<double> english;  ///< read in en_US
    };
    const std::nullopt_t none = std::nullopt;
    const Row rows[] = {
        {"12,5", 12.5, 12.5, none},  // never 125 through a group separator
        {"12.5", 12.5, none, 12.5},  {"17", 17, 17, 17},        {"-5", -5, -5, -5},        {"+5", 5, 5, 5},
        {"1e3", 1000, 1000, 1000},   {" 12", none, 12, 12},     {"", none, none, none},    {"abc", none, none, none},
        {"12 in", none, none, none}, {"inf", none, none, none}, {"nan", none, none, none}, {"1e400", none, none, none},
        {"1.000", 1, none, 1},       {"1,000", 1, 1, none},
    };
    // Both locales are named outright, so the results don't depend on the language of the machine
    // that runs the test.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        // The plain reader takes a comma or a point as the decimal sign, so "1,000" is 1. The
        // locale reader takes only its own sign and refuses the other one, so "1.000" is no number
        // in German instead of a thousand. A value too large for a double, such as 1e400, is
        // refused and not stored as infinity.
        EXPECT_EQ(readPlainNumber(text), row.plain);
        EXPECT_EQ(readLocaleNumber(text, german), row.german);
        EXPECT_EQ(readLocaleNumber(text, english), row.english);
    }
    // A zero typed with a sign is the number 0, never a -0.0 to be stored.
    for (const char* zero : {"-0", "-0,0", "-0.00"}) {
        SCOPED_TRACE(zero);
        const QString text = QString::fromLatin1(zero);
        for (const auto read :
             {readPlainNumber(text), readLocaleNumber(text, german), readLocaleNumber(text, english)}) {
            // Each locale refuses one of these texts because of its decimal sign, so an empty
            // result is passed over. The sign bit is tested because -0.0 == 0.0 is true and a
            // comparison would miss it.
            if (read) {
                EXPECT_FALSE(std::signbit(*read));
            }
        }
        // The plain reader must take all three texts; otherwise the loop above could pass without
        // having looked at a number.
        ASSERT_TRUE(readPlainNumber(text));
    }
    // Shown as a person reads a number: at most three fraction digits, no trailing zeros.
    const struct {
        double value;
        const char* english;
        const char* german;
    } shown[] = {
        {17.5, "17.5", "17,5"},        {1920, "1920", "1920"},     {0.1, "0.1", "0,1"},
        {25 / 25.4, "0.984", "0,984"}, {2.0006, "2.001", "2,001"}, {12.3004, "12.3", "12,3"},
        {-0.0004, "0", "0"},           {-2.5, "-2.5", "-2,5"},     {1234567.25, "1234567.25", "1234567,25"},
    };
    // The third digit is rounded, so 2.0006 becomes 2.001 and 12.3004 becomes 12.3. A value that
    // rounds to zero loses its minus sign, and thousands are not grouped, which keeps the text
    // readable by the field that shows it.
    for (const auto& row : shown) {
        EXPECT_EQ(localeNumberText(row.value, english), QString::fromUtf8(row.english)) << row.value;
        EXPECT_EQ(localeNumberText(row.value, german), QString::fromUtf8(row.german)) << row.value;
    }
}

class ScreenFieldsTest : public test::ScreenSettingsTest {
protected:
    void TearDown() override {
        // The default locale holds for the whole process. One test sets it to German, and without
        // this reset the tests after it would read and show their numbers with a comma.
        QLocale::setDefault(QLocale::c());
        test::ScreenSettingsTest::TearDown();
    }
    void setUnits(LengthUnit unit) {
        store->catalogue().editSettings([unit](AppSettings& s) { s.units = unit; });
    }
    /// Replaces the field's text as typing would, in the field of a shown window.
    static void type(ValueField& field, const QString& text) {
        // The field needs the focus before the keys arrive, because the edit rules depend on
        // whether the user is in it. With the old text selected, the first key replaces it.
        field.lineEdit()->setFocus();
        field.lineEdit()->selectAll();
        QTest::keyClicks(field.lineEdit(), text);
    }
    // Moves the focus to another field, which is the event that makes a value field commit or
    // spring back.
    void leave(ValueField&) { typingField().setFocus(); }
};

TEST_F(ScreenFieldsTest, LengthFieldsShowAndStoreInTheDisplayUnit) {
    InchesField* field = makeLengthField(store->catalogue(), &AppSettings::screenWidthInches, store::displaySettings,
                                         QStringLiteral("24"));
    // The layout hands the field over to the main window, which then owns it. The fixture closes
    // that window before it drops the store that the field reads.
    mainWindow().layout()->addWidget(field);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("24"));
    EXPECT_EQ(field->unitLabel(), QStringLiteral("in"));
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("24"));

    setUnits(LengthUnit::centimetres);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("60.96"));
    EXPECT_EQ(field->unitLabel(), QStringLiteral("cm"));
    EXPECT_EQ(store->catalogue().settings().screenWidthInches, 24) << "the unit changes only what is shown";

    // Passing through the field writes nothing: 60.96 / 2.54 need not give 24 back exactly.
    QSignalSpy written(&store->catalogue(), &store::StudioCatalogue::settingsChanged);
    field->lineEdit()->setFocus();
    leave(*field);
    EXPECT_EQ(written.count(), 0);
    EXPECT_EQ(store->catalogue().settings().screenWidthInches, 24);

    type(*field, QStringLiteral("50"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // 50 cm is stored as 50 / 2.54 = 19.685 inches, and the field must turn that back into 50 and
    // not into a long fraction.
    EXPECT_NEAR(store->catalogue().settings().screenWidthInches, 19.685, 1e-3);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("50"));
}

TEST_F(ScreenFieldsTest, EditRules) {
    // The fallback text is 4 and the stored value 40, so the two can't be mistaken for each other.
    store->catalogue().editSettings([](AppSettings& s) { s.minPictureSizeInches = 40; });
    InchesField* field = makeLengthField(store->catalogue(), &AppSettings::minPictureSizeInches, store::displaySettings,
                                         QStringLiteral("4"));
    mainWindow().layout()->addWidget(field);
    struct Row {
        const char* typed;
        bool byReturn;
        double stored;
        const char* shown;
    };
    const Row rows[] = {
        {"12,5", true, 12.5, "12.5"}, {"40.25", false, 40.25, "40.25"}, {"abc", false, 40.25, "40.25"},
        {"", true, 40.25, "40.25"},   {" 12", false, 40.25, "40.25"},   {"1e999", true, 40.25, "40.25"},
        {"-3", false, -3, "-3"},      {"40", true, 40, "40"},
    };
    // The rows run in order on one field and build on each other: the refused texts after 40.25
    // must all leave 40.25 behind, in the store as well as in the field. Reordering them changes
    // what they expect.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        type(*field, QString::fromLatin1(row.typed));
        if (row.byReturn)
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        else
            leave(*field);
        EXPECT_EQ(store->catalogue().settings().minPictureSizeInches, row.stored);
        EXPECT_EQ(field->lineEdit()->text(), QString::fromLatin1(row.shown));
    }

    // A change from elsewhere waits while the user types; leaving commits what was typed.
    type(*field, QStringLiteral("7"));
    // Both sides now hold a different number: 9 in the store and 7 in the field. Leaving writes
    // the 7 over the 9, so the last to commit wins.
    store->catalogue().editSettings([](AppSettings& s) { s.minPictureSizeInches = 9; });
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("7"));
    leave(*field);
    EXPECT_EQ(store->catalogue().settings().minPictureSizeInches, 7);
    // The field no longer has the focus, so the same outside change shows at once.
    store->catalogue().editSettings([](AppSettings& s) { s.minPictureSizeInches = 9; });
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("9"));
}

TEST_F(ScreenFieldsTest, NumberFieldReadsTheUsersLocale) {
    // The locale is set before the field is built, so that its first text and each later read use
    // the same decimal sign.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    store->catalogue().editSettings([](AppSettings& s) { s.vatRatePercent = 20; });
    auto* field = new NumberField(store->catalogue(), &AppSettings::vatRatePercent, store::pricingSettings,
                                  QStringLiteral("rate"), QStringLiteral("%"));
    mainWindow().layout()->addWidget(field);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(field->unitLabel(), QStringLiteral("%"));

    type(*field, QStringLiteral("17,5"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(store->catalogue().settings().vatRatePercent, 17.5);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("17,5"));

    // Text that isn't a number springs back to the stored value in the user's own form, 17,5 and
    // not 17.5.
    type(*field, QStringLiteral("viel"));
    leave(*field);
    EXPECT_EQ(store->catalogue().settings().vatRatePercent, 17.5);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("17,5"));

    type(*field, QStringLiteral("-5"));
    leave(*field);
    EXPECT_EQ(store->catalogue().settings().vatRatePercent, -5) << "no range check";
    EXPECT_TRUE(store->catalogue().globalsDirty());
}

}  // namespace
