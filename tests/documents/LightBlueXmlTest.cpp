// The Light Blue order file: fixture orders written byte for byte as their expected files (each of which a
// real XML parser accepts), the rules of names, album identifiers, item types and sizes as tables, and a
// save that fails without touching what was there.
#include "DocumentFixtures.h"

#include "make/documents/LightBlueXml.h"
#include "model/Json.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "store/cart/OrderTotals.h"
#include "support/FileSizeCap.h"
#include "support/TestEnvironment.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace corvane::test {
namespace {

namespace MakeRunner = make::MakeRunner;

// One folder for each case, with order.json as the input and expected.xml as the bytes to match.
// It lies in the source tree, not under root(), so regenerating the fixtures changes the sources.
QString fixtureFolder() { return sourceDir() + QStringLiteral("/documents/fixtures/xml"); }

/// The export moment of every fixture: 9 May 2025, in the local time zone.
QDateTime exportMoment() { return QDateTime(QDate(2025, 5, 9), QTime(14, 30)); }

// The two halves of an order.json, decoded from its "settings" and "order" keys.
struct XmlFixture {
    AppSettings settings;
    CustomerOrder order;
};

// Failures here are recorded without ending the test: a part that cannot be decoded keeps its
// default value and the caller goes on with it, so a byte mismatch further down may only be the
// result of the failure reported first.
XmlFixture readFixture(const QString& folder) {
    XmlFixture fixture;
    const auto value = json::parseText(IsolatedTest::readFile(folder + QStringLiteral("/order.json")));
    EXPECT_TRUE(value.has_value()) << folder.toStdString();
    if (!value) return fixture;
    auto settings = json::decode<AppSettings>(value->at("settings"));
    auto order = json::decode<CustomerOrder>(value->at("order"));
    EXPECT_TRUE(settings && order) << folder.toStdString();
    if (settings) fixture.settings = *settings;
    if (order) fixture.order = *order;
    return fixture;
}

// The total is worked out from the fixture's own order and settings, so it cannot disagree with
// the cart that is written beside it.
QString writeFixture(const XmlFixture& f) {
    const double total = store::totalsOf(f.order, f.settings).gross;
    return MakeRunner::writeLightBlueXML(f.order.cart, f.settings, f.order.customerName, f.order.customerEmail,
                                         f.order.orderNotes, total, f.order.priceAdjustment, f.order.payments,
                                         exportMoment());
}

/// The order of `f` composed straight into the file at `path`.
std::expected<void, make::DocumentError> saveFixture(const XmlFixture& f, const QString& path) {
    // The arguments have to stay the same as writeFixture's, since the tests compare the saved
    // bytes with the text composed there.
    const double total = store::totalsOf(f.order, f.settings).gross;
    return MakeRunner::saveLightBlueXML(f.order.cart, f.settings, f.order.customerName, f.order.customerEmail,
                                        f.order.orderNotes, total, f.order.priceAdjustment, f.order.payments,
                                        exportMoment(), path);
}

/// The text of every element named `name`, in document order, read by a real parser; fails on a malformed
/// document.
QStringList elementTexts(const QString& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == name && name != QLatin1String("Client")) {
            // Reading the text moves the reader to the matching end tag, so the text of child
            // elements is part of the result and an element of the same name nested inside is not
            // listed by itself.
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // The reader also counts as at its end once it meets an error, so a malformed document leaves
    // the loop early and is only told apart here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return texts;
}

class LightBlueXmlTest : public IsolatedTest {};

TEST_F(LightBlueXmlTest, fixtureOrdersAreWrittenByteForByteAndParse) {
    const QStringList cases = QDir(fixtureFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The cases are spelled out so that a folder that is missing or new fails at once. A new
    // fixture needs its name here too, in the sorted order that entryList returns.
    ASSERT_EQ(cases, QStringList({"empty", "full", "names", "plain"}));
    const bool regenerate = qEnvironmentVariableIntValue("CORVANE_UPDATE_FIXTURES") == 1;
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = fixtureFolder() + QLatin1Char('/') + name;
        const QByteArray written = writeFixture(readFixture(folder)).toUtf8();
        // When regenerating, the comparison below reads back what was just written, but the new
        // file still has to match the order saved straight to disk, parse, and give the right name
        // and item count.
        if (regenerate) writeFile(folder + QStringLiteral("/expected.xml"), written);
        const QByteArray expected = readFile(folder + QStringLiteral("/expected.xml"));
        // Compared as std::string because GoogleTest prints those as text, which makes a
        // difference readable.
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        // Composed straight into a file, the order gives the same bytes.
        const QString saved = root() + QLatin1Char('/') + name + QStringLiteral(".xml");
        ASSERT_TRUE(saveFixture(readFixture(folder), saved).has_value());
        EXPECT_EQ(readFile(saved).toStdString(), expected.toStdString());
        // The file ends right after its last closing tag, without a newline, and the next check
        // asks that it start without the three bytes of a UTF-8 byte order mark.
        EXPECT_FALSE(expected.endsWith('\n'));
        EXPECT_FALSE(expected.startsWith("\xEF\xBB\xBF"));
        // A real parser reads the expected file, and the customer's name comes back as it was stored.
        const XmlFixture fixture = readFixture(folder);
        QString storedName = fixture.order.customerName;
        EXPECT_EQ(elementTexts(QString::fromUtf8(expected), QStringLiteral("Album_Name")), QStringList{storedName});
        // One item for each cart line and one more for an adjustment that is not 0: three lines
        // with an adjustment make four items.
        EXPECT_EQ(elementTexts(QString::fromUtf8(expected), QStringLiteral("Ordered_Item")).size(),
                  qsizetype(fixture.order.cart.size()) + (fixture.order.priceAdjustment != 0 ? 1 : 0));
    }
}

TEST_F(LightBlueXmlTest, theTaxRateIsWrittenAsTheStudioSetIt) {
    // The same figure the cart and the order PDF show, however many decimals the rate has.
    const struct Row {
        double rate;
        const char* terms;
    } rows[] = {{20, "label=\"VAT (20%)\" rate=\"20\""},
                {8.25, "label=\"VAT (8.25%)\" rate=\"8.25\""},
                {7.375, "label=\"VAT (7.375%)\" rate=\"7.375\""},
                {17.65432, "label=\"VAT (17.65432%)\" rate=\"17.65432\""}};
    // The rate appears twice in the expected terms, inside the label and as an attribute, and both
    // must have the same digits. 17.65432 shows that the decimals are not limited to two or three,
    // and 20 that none are added to a whole rate.
    for (const Row& row : rows) {
        XmlFixture f;
        f.settings.vatRatePercent = row.rate;
        f.order.customerName = QStringLiteral("Ann Lee");
        f.order.cart = {cartLine("Framed print 16x20", 1855)};
        EXPECT_TRUE(writeFixture(f).contains(QString::fromUtf8(row.terms))) << row.terms;
    }
}

TEST_F(LightBlueXmlTest, controlCharactersXmlCannotHoldAreLeftOut) {
    CartItem line;
    // XML 1.0 has no place for U+0001 or U+001B, even as escapes. They go without a space in their
    // stead, so the title reads "Print 8x10"; the \a in the customer's name below is U+0007 and
    // goes the same way.
    line.title = QStringLiteral("Print\x01 8x10\x1B");
    // Tab, carriage return and line feed are the control characters XML allows and must stay.
    // U+FFFE and the lone surrogate U+D800 are not XML characters and must go.
    line.detail = QStringLiteral("tab\tand\r\nbreaks") + QChar(0xFFFE) + QChar(0xD800);
    const QString xml = MakeRunner::writeLightBlueXML({line}, AppSettings{}, QStringLiteral("Bell\aName"), {}, {}, 10,
                                                      0, {}, exportMoment());
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Product_Name")), QStringList{"Print 8x10"});
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Album_Name")), QStringList{"BellName"});
    // Looked up in the raw text because an XML parser turns "\r\n" into "\n", so elementTexts
    // could not show that the carriage return was written.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Item_Notes>tab\tand\r\nbreaks</Item_Notes>")));
}

TEST_F(LightBlueXmlTest, adjustmentBlockFollowsTheLines) {
    struct Row {
        const char* name;
        std::vector<CartItem> cart;
        double adjustment;
        QString notes;
        QStringList ids, types, descriptions, prices, taxes;
    };
    CartItem framed;
    framed.title = QStringLiteral("Framed print 16x20");
    framed.price = 150;
    framed.quantity = 2;
    CartItem credit;
    credit.title = QStringLiteral("Credit");
    credit.kind = CartLineKind::custom;
    credit.price = -40;
    // Prices include the tax, and at the default rate a sixth of an amount is tax: -25 gives
    // -4.17. In the third row 300, -40 and 5 would round to 50.00, -6.67 and 0.83, which add up to
    // 44.16, while the tax in the whole 265 is 44.17. One item has to take the odd cent, so the
    // credit is written with -6.66.
    const std::vector<Row> rows{
        {"empty cart, adjustment", {}, -25, {}, {"1"}, {"Order Extra"}, {"Adjustment"}, {"-25.00"}, {"-4.17"}},
        {"notes describe the adjustment",
         {},
         -25,
         QStringLiteral("Loyalty discount"),
         {"1"},
         {"Order Extra"},
         {"Loyalty discount"},
         {"-25.00"},
         {"-4.17"}},
        {"lines then adjustment",
         {framed, credit},
         5,
         {},
         {"1", "2", "3"},
         {"Framed Print", "Order Extra", "Order Extra"},
         {"Framed print 16x20", "Credit", "Adjustment"},
         {"300.00", "-40.00", "5.00"},
         {"50.00", "-6.66", "0.83"}},
        {"no adjustment, nothing", {}, 0, {}, {}, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString xml = MakeRunner::writeLightBlueXML(row.cart, AppSettings{}, {}, {}, row.notes, 0, row.adjustment,
                                                          {}, exportMoment());
        EXPECT_EQ(elementTexts(xml, QStringLiteral("ID")), row.ids);
        EXPECT_EQ(elementTexts(xml, QStringLiteral("ItemType")), row.types);
        EXPECT_EQ(elementTexts(xml, QStringLiteral("Description")), row.descriptions);
        EXPECT_EQ(elementTexts(xml, QStringLiteral("Extended_Price")), row.prices);
        EXPECT_EQ(elementTexts(xml, QStringLiteral("Tax1")), row.taxes);
        // An order without items still has its Ordered_Items element, written as an opening and a
        // closing tag on two lines and not as one empty tag. The parser sees no difference between
        // the two forms, so the raw text is checked.
        if (row.ids.isEmpty()) {
            EXPECT_TRUE(xml.contains(QStringLiteral("\t\t\t<Ordered_Items>\n\t\t\t</Ordered_Items>\n")));
        }
    }
}

/// A money text of the file ("-131.85") in cents.
std::int64_t textCents(const QString& text) {
    // Works on the digits and not on a double, so sums of cents are exact: "-131.85" loses its dot
    // and becomes -13185. The dot must be the third character from the end, because a text with
    // one decimal would otherwise come out ten times too small.
    bool ok = false;
    const std::int64_t cents = QString(text).remove(QLatin1Char('.')).toLongLong(&ok);
    EXPECT_TRUE(ok && text.indexOf(QLatin1Char('.')) == text.size() - 3) << text.toStdString();
    return cents;
}

TEST_F(LightBlueXmlTest, theItemsTaxesAddUpToTheOrdersTax) {
    // The file has no tax of the whole order: a reader that adds up the items' taxes must find the tax the cart
    // and the order PDF show. Lines are (price, quantity); the adjustment, when not 0, is an item of its own.
    struct Row {
        const char* name;
        double rate;
        std::vector<std::pair<double, std::int64_t>> lines;
        double adjustment = 0;
        const char* currency = "GBP";
    };
    std::vector<std::pair<double, std::int64_t>> many;
    // Prices run from 19.99 to 49.99 in steps of 5 and quantities alternate between 1 and 2. With
    // sixty items, rounding each tax by itself can drift from the order's tax by several cents,
    // where four lines drift by one or two at most.
    for (int i = 0; i < 60; ++i) many.push_back({19.99 + (i % 7) * 5, 1 + i % 2});
    // In the first row the shares of 850, 350, 350 and 180 round to 64.78, 26.67, 26.67 and 13.72,
    // which add up to 131.84, but the tax in 1,730.00 is 131.85. One item must be written a cent
    // away from its own rounding for the sum to hold.
    const std::vector<Row> rows{
        {"1,730.00 at 8.25 %", 8.25, {{850, 1}, {350, 1}, {350, 1}, {180, 1}}},
        {"the same at 7.375 %", 7.375, {{850, 1}, {350, 1}, {350, 1}, {180, 1}}},
        {"sixty lines at 20 %", 20, many},
        {"sixty lines at 17.5 % and a discount", 17.5, many, -33.33},
        {"no tax", 0, {{850, 1}, {350, 1}, {350, 1}, {180, 1}}},
        {"a credit line and an adjustment", 20, {{300, 1}, {-40, 1}}, 5},
        {"credits outweigh a line", 8.25, {{19.99, 3}, {-12.5, 1}, {-7.25, 2}}},
        {"one line", 8.25, {{1730, 1}}},
        {"yen, whose taxes are whole", 20, {{505, 1}, {500, 1}}, 0, "JPY"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XmlFixture f;
        f.settings.vatRatePercent = row.rate;
        f.settings.currencyCode = QString::fromLatin1(row.currency);
        // The cents of the currency's smallest unit.
        const double unit = f.settings.moneyDecimals() == 0 ? 100 : 1;
        for (const auto& [price, quantity] : row.lines) f.order.cart.push_back(cartLine("Print 8x10", price, quantity));
        f.order.priceAdjustment = row.adjustment;
        const QString xml = writeFixture(f);
        const QStringList taxes = elementTexts(xml, QStringLiteral("Tax1"));
        const QStringList amounts = elementTexts(xml, QStringLiteral("Extended_Price"));
        ASSERT_EQ(taxes.size(), amounts.size());
        // Each item has its tax under two names, Tax and Tax1, and a cent moved to make the sum
        // right has to show in both.
        EXPECT_EQ(elementTexts(xml, QStringLiteral("Tax")), taxes);
        std::int64_t sum = 0;
        for (qsizetype i = 0; i < taxes.size(); ++i) {
            sum += textCents(taxes[i]);
            EXPECT_EQ(textCents(taxes[i]) % std::int64_t(unit), 0)
                << "a tax in whole units: " << taxes[i].toStdString();
            // Each item keeps its own share to within a unit.
            const double share = amounts[i].toDouble() * row.rate / (100 + row.rate);
            // The bound leaves room for the odd cent but not for a second one: a share of 26.674
            // may be written as 26.67 or 26.68, not as 26.69.
            EXPECT_LT(std::abs(double(textCents(taxes[i])) - share * 100), unit) << amounts[i].toStdString();
        }
        const double vat = store::totalsOf(f.order, f.settings).vat;
        // Both sides are whole cents, so no tolerance is needed and a single cent astray fails.
        EXPECT_EQ(sum, textCents(platform::format::f2(vat))) << "the order's tax is " << vat;
    }
}

TEST_F(LightBlueXmlTest, anOrderAtTheLimitsARecordTakesIsWrittenWithEveryItemsTax) {
    // The largest price times the most units, the largest credit, payment and discount: the file is written
    // (composed, and saved), and the items of ordinary digits keep their own tax beside the line of eighteen.
    XmlFixture f;
    f.settings.vatRatePercent = 20;
    // The expected texts below show the limits: a price of 1,000,000,000,000 times 1,000,000 units
    // is a one with eighteen noughts. The print of 2 × 25 is there to show that its tax, a sixth
    // of 50.00, is still 8.33 beside such a line.
    f.order.cart = {cartLine("Framed print 16x20", kMoneyLimit, kQuantityLimit),
                    cartLine("Credit", -kMoneyLimit, 1, CartLineKind::custom), cartLine("Print 8x10", 25, 2)};
    Payment payment;
    payment.amount = kMoneyLimit;
    f.order.payments = {payment};
    f.order.priceAdjustment = -kMoneyLimit;
    const QString xml = writeFixture(f);
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Extended_Price")),
              QStringList({"1000000000000000000.00", "-1000000000000.00", "50.00", "-1000000000000.00"}));
    const QStringList taxes = elementTexts(xml, QStringLiteral("Tax1"));
    ASSERT_EQ(taxes.size(), 4);
    EXPECT_EQ(taxes.mid(1), QStringList({"-166666666666.67", "8.33", "-166666666666.67"}));
    // Around 1.67e17 neighbouring doubles lie 32 apart, so this tax cannot be exact to the cent
    // and is compared to within 1,000. The other three are small enough to be compared as text.
    EXPECT_NEAR(taxes[0].toDouble(), kMoneyLimit * double(kQuantityLimit) / 6, 1e3) << taxes[0].toStdString();
    const QString path = root() + QStringLiteral("/limits.xml");
    ASSERT_TRUE(saveFixture(f, path).has_value());
    EXPECT_EQ(QString::fromUtf8(IsolatedTest::readFile(path)), xml);
}

TEST_F(LightBlueXmlTest, namesIdentifiersTypesAndSizes) {
    struct NameRow {
        QString name, first, last, albumID;
    };
    // The split trims the name and cuts at its first space only, so "Ann  Lee" keeps a space
    // before "Lee", and a tab does not separate. The identifier is made from the untrimmed name:
    // lower case, letters and digits kept, and an underscore for each other character as a reader
    // sees it. The thumb with its skin tone is therefore one underscore, and an e with a combining
    // accent stays a letter.
    const std::vector<NameRow> names{
        {QStringLiteral("Ann Lee"), "Ann", "Lee", "ann_lee"},
        {QStringLiteral("  Ann Marie  Lee "), "Ann", "Marie  Lee", "__ann_marie__lee_"},
        {QStringLiteral("Ann  Lee"), "Ann", " Lee", "ann__lee"},
        {QStringLiteral("   "), "", "", "___"},
        {QStringLiteral("O'Brien & Co"), "O'Brien", "& Co", "o_brien___co"},
        {QStringLiteral("Ann\tLee"), "Ann\tLee", "", "ann_lee"},
        {QStringLiteral("ZOË Ångström 42"), "ZOË", "Ångström 42", "zoë_ångström_42"},
        {QStringLiteral("Cafe\u0301 👍🏽"), "Cafe\u0301", "👍🏽", "cafe\u0301__"},
    };
    for (const NameRow& row : names) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(MakeRunner::splitCustomerName(row.name), std::pair(row.first, row.last));
        EXPECT_EQ(MakeRunner::lightBlueAlbumID(row.name), row.albumID);
    }

    struct TypeRow {
        CartLineKind kind;
        QString title, type, size;
    };
    // The line's kind is looked at before its title: a digital file stays DigitalFile with
    // "Canvas" in its title, and a custom line is an Order Extra although it says "Frame". Among
    // products canvas wins over framed. The size is the first pair of numbers in the title,
    // written with a plain x and no spaces, so "8 × 10" gives "8x10"; a title without a pair gives
    // an empty text.
    const std::vector<TypeRow> types{
        {CartLineKind::product, "Framed canvas 20x30", "Canvas", "20x30"},
        {CartLineKind::product, "Wall Art trio 8 × 10", "Framed Print", "8x10"},
        {CartLineKind::product, "Cluster of three", "Framed Print", ""},
        {CartLineKind::product, "Print 20X30", "Print", "20x30"},
        {CartLineKind::product, "Print 7.5x5 and 4x6", "Print", "7.5x5"},
        {CartLineKind::digital, "Canvas look file 8x10", "DigitalFile", "8x10"},
        {CartLineKind::collection, "Gold", "Order Extra", ""},
        {CartLineKind::custom, "Frame repair", "Order Extra", ""},
    };
    for (const TypeRow& row : types) {
        SCOPED_TRACE(row.title.toStdString());
        CartItem line;
        line.kind = row.kind;
        line.title = row.title;
        EXPECT_EQ(MakeRunner::lightBlueItemType(line), row.type);
        EXPECT_EQ(MakeRunner::lightBlueSizeText(row.title), row.size);
    }
}

TEST_F(LightBlueXmlTest, amountsThatAreNotNumbersAreWrittenAsZero) {
    CartItem line;
    line.title = QStringLiteral("Print 8x10");
    line.price = std::numeric_limits<double>::quiet_NaN();
    CartItem infinite = line;
    infinite.price = std::numeric_limits<double>::infinity();
    Payment payment;
    payment.amount = -std::numeric_limits<double>::infinity();
    const QString xml = MakeRunner::writeLightBlueXML(
        {line, infinite}, AppSettings{}, QStringLiteral("Ann"), {}, {}, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::quiet_NaN(), {payment}, exportMoment());
    // The whole file is searched, tags and attributes included, so the title and the name given
    // above must not contain these letters themselves.
    EXPECT_FALSE(xml.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(xml.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Price")), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Total_Amount")), QStringList{"0.00"});
    EXPECT_EQ(elementTexts(xml, QStringLiteral("Amount")), QStringList{"0.00"});
}

TEST_F(LightBlueXmlTest, anAmountThatRoundsToZeroIsWrittenWithoutASign) {
    // A price typed as "-0" is a negative zero; a credit of a tenth of a cent rounds to zero too.
    struct Row {
        double amount;
        QString text;
    };
    // The sign depends on the rounded figure, not on the amount: -0.001 becomes "0.00", while
    // -0.01 is the smallest credit that still shows and keeps its minus.
    const std::vector<Row> rows{{-0.0, "0.00"}, {-0.001, "0.00"}, {0.0, "0.00"}, {-0.01, "-0.01"}, {-40, "-40.00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        CartItem line;
        line.title = QStringLiteral("Credit");
        line.kind = CartLineKind::custom;
        line.price = row.amount;
        Payment payment;
        payment.amount = row.amount;
        // The one amount serves as price, total, adjustment and payment, so the five elements
        // below all have to show the same text.
        const QString xml = MakeRunner::writeLightBlueXML({line}, AppSettings{}, {}, {}, {}, row.amount, row.amount,
                                                          {payment}, exportMoment());
        for (const char* element : {"Price", "Extended_Price", "Amount", "Total_Amount", "Total_Paid"})
            for (const QString& text : elementTexts(xml, QString::fromLatin1(element)))
                EXPECT_EQ(text.toStdString(), row.text.toStdString()) << element;
        // Covers the elements not named above, such as the taxes: the tax in -0.01 is a fraction
        // of a cent, which must not come out as a signed zero either.
        EXPECT_FALSE(xml.contains(QLatin1String(">-0.00<")));
    }
}

TEST_F(LightBlueXmlTest, saveWritesUtf8WholeAndAFailedSaveLeavesTheOldFile) {
    const QString folder = root() + QStringLiteral("/out");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/order.xml");
    // The ë takes two bytes in UTF-8, so a save in a one-byte encoding would not match.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Client>Zoë</Client>");
    ASSERT_TRUE(MakeRunner::saveLightBlueXML(text, path).has_value());
    EXPECT_EQ(readFile(path), text.toUtf8());

    const QByteArray before = readFile(path);
    const QString big = text + QString(200'000, QLatin1Char('x'));
    // Has to exist before the save that fails, or its message would not be captured.
    platform::LogCapture log;
    {
        // 65,536 bytes, well below the 200,000 and more that are to be written, so the save starts
        // and then runs out of room. The cap lasts only as long as this block.
        const FileSizeCap full(64 << 10);  // the disk fills up half-way through
        const auto saved = MakeRunner::saveLightBlueXML(big, path);
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error().kind, make::DocumentError::Kind::cannotWrite);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: LightBlue export failed: ")));
    EXPECT_EQ(readFile(path), before);
    // Hidden files are listed as well, so a partly written temporary file left beside the order
    // would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"order.xml"});

    // A folder that is not there, and a file where the folder should be.
    writeFile(root() + QStringLiteral("/plain-file"), "x");
    for (const QString& bad :
         {root() + QStringLiteral("/missing/order.xml"), root() + QStringLiteral("/plain-file/order.xml")})
        EXPECT_FALSE(MakeRunner::saveLightBlueXML(text, bad).has_value()) << bad.toStdString();
}

TEST_F(LightBlueXmlTest, aLongOrderComposedIntoTheFileIsTheTextByteForByte) {
    // Long enough to go into the file in many pieces, with characters of every UTF-8 length (a surrogate pair
    // among them) and text that needs escaping, so that a piece boundary in the wrong place would show.
    XmlFixture f;
    f.settings.vatRatePercent = 17.5;
    f.settings.vatLabel = QStringLiteral("TVA <réduite>");
    f.order.customerName = QStringLiteral("Zoë \"Ångström\" & 👍🏽");
    f.order.orderNotes = QStringLiteral("Livraison à domicile");
    f.order.priceAdjustment = -12.5;
    for (int i = 0; i < 3000; ++i) {
        CartItem line;
        // The dash and the Japanese characters take three bytes each in UTF-8, the film frames
        // four and the é of the detail two. The growing number and the subtitle missing from every
        // third line vary the lengths, so that piece boundaries do not keep falling at the same
        // place in an item.
        line.title = QStringLiteral("Framed print 16x20 no. %1 — 日本 🎞").arg(i);
        line.subtitle = i % 3 ? QStringLiteral("Black oak & <white> mount") : QString();
        line.detail = QStringLiteral("IMG_%1\tétude").arg(1000 + i);
        line.price = 20.25 + i % 90;
        line.quantity = 1 + i % 3;
        f.order.cart.push_back(line);
    }
    for (const double amount : {100.0, 45.5}) {
        Payment payment;
        payment.amount = amount;
        payment.method = QStringLiteral("Carte");
        f.order.payments.push_back(payment);
    }

    const QString path = root() + QStringLiteral("/long.xml");
    ASSERT_TRUE(saveFixture(f, path).has_value());
    const QByteArray expected = writeFixture(f).toUtf8();
    // Over 1 MiB: keeps the test from passing on an order that has become too short to be written
    // in many pieces.
    ASSERT_GT(expected.size(), 1 << 20);
    // A plain comparison, because EXPECT_EQ would print more than a megabyte twice on a mismatch.
    EXPECT_TRUE(readFile(path) == expected);
    EXPECT_EQ(QDir(root()).entryList({QStringLiteral(".cv-*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(LightBlueXmlTest, aComposedSaveThatFailsLeavesTheOldFileOrWritesNothingThroughALink) {
    XmlFixture f;
    // Two thousand items come to far more than the 65,536 bytes allowed below, so the failure
    // happens with part of the order already composed.
    for (int i = 0; i < 2000; ++i) {
        CartItem line;
        line.title = QStringLiteral("Print 8x10 no. %1").arg(i);
        line.price = 12;
        f.order.cart.push_back(line);
    }
    const QString folder = root() + QStringLiteral("/out");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/order.xml");
    writeFile(path, "the order of last week");
    const QString outside = root() + QStringLiteral("/outside.xml");
    writeFile(outside, "not ours");
    const QString link = folder + QStringLiteral("/linked.xml");
    // The link leads out of the folder to a file that already has contents, so a save that
    // followed it would change outside.xml, and one that replaced it would leave a regular file;
    // both are checked below.
    ASSERT_TRUE(QFile::link(outside, link));

    platform::LogCapture log;
    {
        const FileSizeCap full(64 << 10);  // the disk fills up after a few pieces
        const auto saved = saveFixture(f, path);
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error().kind, make::DocumentError::Kind::cannotWrite);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: LightBlue export failed: ")));
    EXPECT_EQ(readFile(path), "the order of last week");

    const auto refused = saveFixture(f, link);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, make::DocumentError::Kind::refused);
    EXPECT_EQ(readFile(outside), "not ours");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Exactly the two names that were there before: neither the save that ran out of room nor the
    // refused one may leave a file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"linked.xml", "order.xml"}));
    EXPECT_FALSE(saveFixture(f, root() + QStringLiteral("/missing/order.xml")).has_value());
}

}  // namespace
}  // namespace corvane::test
