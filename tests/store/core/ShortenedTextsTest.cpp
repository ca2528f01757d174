// What a person is told of texts kept shortened: each field named as the screens name it, with the layout, order or
// cart line it belongs to where the record gives it, several of one kind once with their count, and a field of no
// known name in words, never as its path.
#include "store/core/ShortenedTexts.h"

#include <gtest/gtest.h>

using namespace corvane;
using store::ShortenedOwners;

namespace {

/// `name` as a sentence sets a name from outside apart.
QString set(const char16_t* name) { return QChar(0x2068) + QString::fromUtf16(name) + QChar(0x2069); }

}  // namespace

// Each row gives a list of paths and the exact list of names expected for them. Paths of one kind
// merge into one name with a count: the notes of three cart lines from two orders read "the notes
// of 3 cart lines". Text boxes merge per layout instead, so two in layout 0 and one in layout 1
// give two names.
TEST(ShortenedTextsTest, fieldsAreNamedAsTheScreensNameThem) {
    ShortenedOwners owners;
    // The empty second entries stand for owners without a name. A path with index 1 then falls
    // back to wording without an owner, and so does one past the end of the lists, such as
    // orders[7] or customLayouts[4].
    owners.layouts = {QStringLiteral("Clark two-up with caption"), QString()};
    owners.customers = {QStringLiteral("Smith family"), QString()};
    // Indexed by order, then by cart line: orders[0].cart[1] finds "16×20 Framed print" here and
    // "Smith family" at customers[0].
    owners.lines = {{QStringLiteral("Wallets"), QString::fromUtf16(u"16×20 Framed print")}, {QString()}};
    // The customer and cart lines for paths that carry no orders[n] prefix: cart[0].notes becomes
    // the notes of "Canvas" with "Jones" in brackets.
    owners.customer = QStringLiteral("Jones");
    owners.cartLines = {QStringLiteral("Canvas")};
    struct Row {
        std::vector<const char*> paths;
        std::vector<QString> names;
    };
    const Row rows[] = {
        {{"settings.orderFooterText"}, {QStringLiteral("the order PDF footer")}},
        {{"settings.companyName", "settings.vatLabel"},
         {QStringLiteral("the company name of the order PDF"), QStringLiteral("the tax label")}},
        {{"orders[0].cart[1].notes"},
         {QString::fromUtf16(u"the notes of the cart line “") + set(u"16×20 Framed print") +
          QString::fromUtf16(u"” (") + set(u"Smith family") + QString::fromUtf16(u")")}},
        {{"orders[1].cart[0].notes"}, {QStringLiteral("the notes of a cart line")}},
        {{"orders[7].cart[3].notes"}, {QStringLiteral("the notes of a cart line")}},
        {{"cart[0].notes"},
         {QString::fromUtf16(u"the notes of the cart line “") + set(u"Canvas") + QString::fromUtf16(u"” (") +
          set(u"Jones") + QString::fromUtf16(u")")}},
        {{"orders[0].cart[0].notes", "orders[0].cart[1].notes", "orders[1].cart[0].notes"},
         {QStringLiteral("the notes of 3 cart lines")}},
        {{"orders[0].orderNotes"}, {"the order notes (" + set(u"Smith family") + QString::fromUtf16(u")")}},
        {{"orders[1].orderNotes"}, {QStringLiteral("the order notes")}},
        {{"orderNotes"}, {"the order notes (" + set(u"Jones") + QString::fromUtf16(u")")}},
        {{"customerNickname"}, {QStringLiteral("the customer's nickname")}},
        {{"customLayouts[0].texts[0].placeholder"},
         {QString::fromUtf16(u"a text box of the layout “") + set(u"Clark two-up with caption") +
          QString::fromUtf16(u"”")}},
        {{"customLayouts[0].texts[0].placeholder", "customLayouts[0].texts[2].placeholder",
          "customLayouts[1].texts[0].placeholder"},
         {QString::fromUtf16(u"2 text boxes of the layout “") + set(u"Clark two-up with caption") +
              QString::fromUtf16(u"”"),
          QStringLiteral("a text box of a layout")}},
        {{"customLayouts[4].name", "customLayouts[5].name"}, {QStringLiteral("the names of 2 layouts")}},
        {{"items[0].filename"}, {QStringLiteral("the file name of a photo")}},
        {{"settings.framedTextFields[2].label"}, {QString::fromUtf16(u"the field “framed text fields › label”")}},
        {{"savedDesigns[0].title", "savedDesigns[3].title"}, {QString::fromUtf16(u"2 fields “saved designs › title”")}},
    };
    for (const Row& row : rows) {
        QStringList paths;
        for (const char* path : row.paths) paths.append(QLatin1String(path));
        // The joined paths mark a failing row, as the rows have no names of their own.
        SCOPED_TRACE(paths.join(QStringLiteral(", ")).toStdString());
        // Whole lists are compared, so a name too many, a missing one or another order fails the
        // row.
        EXPECT_EQ(store::shortenedFieldNames(paths, owners), QStringList(row.names.begin(), row.names.end()));
    }
}

// Covers the limit on an owner's name and the two full sentences that carry the field names.
TEST(ShortenedTextsTest, aLongOwnerNameIsCutAndTheSentencesCountTexts) {
    ShortenedOwners owners;
    // 300 letters are cut to the first 40 and an ellipsis. The ellipsis stays inside the isolate
    // marks, so the closing mark and the closing quote still follow the cut name.
    owners.layouts = {QString(300, u'L')};
    const QStringList names =
        store::shortenedFieldNames({QStringLiteral("customLayouts[0].texts[0].placeholder")}, owners);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0], QString::fromUtf16(u"a text box of the layout “") + QChar(0x2068) + QString(40, u'L') +
                            QChar(0x2026) + QChar(0x2069) + QChar(0x201D));

    // The owners know no order and no cart line here. Two notes are still counted together,
    // because a count needs no owner's name.
    const QStringList paths{QStringLiteral("orders[0].cart[0].notes"), QStringLiteral("orders[0].cart[1].notes")};
    const QString sentence = store::shortenedTextsSentence(QStringLiteral("This Folio"), paths, owners);
    EXPECT_TRUE(
        sentence.startsWith(QStringLiteral("This Folio held texts longer than the 100,000 characters a text "
                                           "may hold (the notes of 2 cart lines). Each is kept shortened")))
        << sentence.toStdString();
    // A path that slipped through untranslated would show the bracket of its index, as in
    // orders[0].
    EXPECT_FALSE(sentence.contains(QLatin1Char('[')));
    // This wording takes no owners, so it suits fields of the shared settings, which belong to no
    // order or layout.
    EXPECT_EQ(store::shortenedInRowText({QStringLiteral("settings.orderFooterText")}),
              QStringLiteral("a text of the shared settings longer than 100,000 characters is kept shortened here: "
                             "the order PDF footer"));
}
