// The order PDF's blocks and its page split, as tables: which blocks an order's lines make, in which order
// and with which fixed heights, and which blocks land on which page for orders of 1 to 400 lines, with and
// without a logo and order notes; and, given the heights rows take when laid out, rows and closing sections
// taller than a page carried over the next pages in parts.
#include "DocumentFixtures.h"

#include "make/documents/OrderPagination.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using make::PDFBlock;

/// The blocks as short words: "L:<title>", "DH3", "DR2", "DN1", "PH10×8:4", "PR2".
QStringList describe(const std::vector<PDFBlock>& blocks) {
    QStringList words;
    for (const PDFBlock& b : blocks) {
        switch (b.kind) {
            case PDFBlock::Kind::line:
                words << QStringLiteral("L:") + b.lines.front().title;
                break;
            case PDFBlock::Kind::digitalHeader:
                words << QStringLiteral("DH%1").arg(b.count);
                break;
            case PDFBlock::Kind::digitalRow:
                words << QStringLiteral("DR%1").arg(b.lines.size());
                break;
            case PDFBlock::Kind::digitalNotes:
                words << QStringLiteral("DN%1").arg(b.notes.size());
                break;
            case PDFBlock::Kind::printHeader:
                words << QStringLiteral("PH%1:%2").arg(b.size).arg(b.count);
                break;
            case PDFBlock::Kind::printRow:
                words << QStringLiteral("PR%1").arg(b.lines.size());
                break;
        }
    }
    return words;
}

std::vector<CartItem> digitalLines(int count, const QString& notesOnFirst = {}) {
    std::vector<CartItem> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(cartLine(QStringLiteral("File %1").arg(i + 1), 10, 2, CartLineKind::digital,
                                 i == 0 ? notesOnFirst : QString()));
    return lines;
}

TEST(OrderBlocksTest, linesBecomeBlocksInTheirOrder) {
    struct Row {
        const char* name;
        std::vector<CartItem> lines;
        QStringList blocks;
    };
    const std::vector<Row> rows{
        {"one size in three spellings, and lines that are not prints",
         {cartLine("Print 8x10", 10), cartLine("print 10x8", 10), cartLine("Print 10 x 8", 10, 3),
          cartLine("Print A4", 10), cartLine("Print 10X8", 10), cartLine("Framed 10x8", 10)},
         {"PH10×8:5", "PR3", "L:print 10x8", "L:Print A4", "L:Framed 10x8"}},
        {"a group of one is a plain line; the largest prints come first",
         {cartLine("Print 7x5", 1), cartLine("Print 8x10", 1), cartLine("Print 12x12", 1), cartLine("Print 5 x 7", 1),
          cartLine("Print 12X12", 1, 1, CartLineKind::product, "crop tight")},
         {"PH12×12:2", "PR2", "DN1", "L:Print 8x10", "PH7×5:2", "PR2"}},
        {"digital first, collection and custom last",
         [] {
             auto lines = digitalLines(13, QStringLiteral("  colour pop  "));
             lines.insert(lines.begin(), cartLine("Gold", 500, 1, CartLineKind::collection));
             lines.push_back(cartLine("Canvas 20x30", 200));
             lines.push_back(cartLine("Credit", -20, 1, CartLineKind::custom));
             return lines;
         }(),
         {"DH13", "DR6", "DR6", "DR1", "DN1", "L:Canvas 20x30", "L:Gold", "L:Credit"}},
        {"an empty cart has no blocks", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(make::orderBlocks(row.lines)), row.blocks);
    }

    // Headings carry their sums; notes are trimmed and name their line.
    const auto blocks = make::orderBlocks(rows[2].lines);
    EXPECT_DOUBLE_EQ(blocks[0].total, 13 * 10 * 2);
    EXPECT_EQ(blocks[4].notes.front().note, QStringLiteral("colour pop"));
    EXPECT_EQ(blocks[4].notes.front().reference, QStringLiteral("File 1"));
    EXPECT_EQ(blocks[0].id(), QStringLiteral("dh"));
    EXPECT_EQ(blocks[4].id(), QStringLiteral("dn-File 1"));
    EXPECT_TRUE(blocks[1].id().startsWith(QStringLiteral("dr-") +
                                          rows[2].lines[1].id.toString(QUuid::WithoutBraces).toUpper()));
}

TEST(OrderBlocksTest, heightsAreFixedEstimates) {
    const auto line = [](const QString& notes) {
        return PDFBlock{.kind = PDFBlock::Kind::line, .lines = {cartLine("Frame", 1, 1, CartLineKind::product, notes)}};
    };
    EXPECT_EQ(make::blockHeight(line({})), 52);
    EXPECT_EQ(make::blockHeight(line(QStringLiteral(" \n "))), 52);
    EXPECT_EQ(make::blockHeight(line(QString(80, QLatin1Char('a')))), 62);
    EXPECT_EQ(make::blockHeight(line(QString(81, QLatin1Char('a')))), 72);
    // Characters as a person counts them: 80 flags are 160 code points but one line.
    QString flags;
    for (int i = 0; i < 80; ++i) flags += QStringLiteral("🇬🇧");
    EXPECT_EQ(make::blockHeight(line(flags)), 62);
    EXPECT_EQ(make::blockHeight({.kind = PDFBlock::Kind::printHeader}), 28);
    EXPECT_EQ(make::blockHeight({.kind = PDFBlock::Kind::printRow}), 66);
    EXPECT_EQ(make::blockHeight({.kind = PDFBlock::Kind::digitalNotes}), 6);
    EXPECT_EQ(make::blockHeight({.kind = PDFBlock::Kind::digitalNotes,
                                 .notes = {{QUuid(), "a", QString(91, QLatin1Char('n'))}, {QUuid(), "b", "short"}}}),
              6 + 22 + 11);
}

/// The pages as "<blocks on page 1> <blocks on page 2> …", runs of equal pages written "13*29".
QString pageCounts(const std::vector<make::PlannedPage>& pages) {
    QStringList words;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t run = 1;
        while (i + run < pages.size() && pages[i + run].blocks.size() == pages[i].blocks.size()) ++run;
        words << (run == 1 ? QString::number(pages[i].blocks.size())
                           : QStringLiteral("%1*%2").arg(pages[i].blocks.size()).arg(run));
        i += run;
    }
    return words.join(QLatin1Char(' '));
}

TEST(OrderPagesTest, blocksLandOnPagesByTheirHeights) {
    // Product lines of 52 points. The first page holds 770 − 92 (header) − 22 (customer line) − 22 (column
    // header) = 634 points: 12 lines; a logo with its 4 mm margins takes 92.68 more: 10 lines. Later pages
    // hold 770 − 50 − 22 = 698 points: 13 lines. The closing section needs 100 points, 155 with three lines
    // of order notes, 100 + 44 + 16 + 28 = 188 with a footer text and one payment.
    const auto products = [](int count) {
        std::vector<CartItem> lines;
        for (int i = 0; i < count; ++i) lines.push_back(cartLine(QStringLiteral("Framed %1").arg(i + 1), 40));
        return lines;
    };
    struct Row {
        int lines;
        bool logo;
        bool notes;
        const char* pages;
    };
    const std::vector<Row> rows{
        {0, false, false, "0"},
        {1, false, false, "1"},
        {1, true, true, "1"},
        {10, false, false, "10"},    // 520 used, 114 left for the closing section
        {11, false, false, "11 0"},  // 572 used, 62 left: the closing section takes a page of its own
        {12, false, false, "12 0"},
        {12, true, false, "10 2"},
        {12, true, true, "10 2"},
        {60, false, false, "12 13*3 9"},
        {60, false, true, "12 13*3 9"},  // 698 − 468 = 230 ≥ 155
        {60, true, false, "10 13*3 11"},
        {400, false, false, "12 13*29 11"},
        {400, false, true, "12 13*29 11 0"},  // 698 − 572 = 126 < 155
        {400, true, true, "10 13*30 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lines << " lines, logo " << row.logo << ", notes " << row.notes);
        AppSettings settings;
        if (row.logo) settings.logoPath = QStringLiteral("gone.png");  // reserves its room even when missing
        const QString notes = row.notes ? QString(200, QLatin1Char('n')) : QString();
        const auto budget = make::pageBudget({&settings, notes, QStringLiteral("Ann Lee"), 0});
        const auto pages = make::planPages(make::orderBlocks(products(row.lines)), budget);
        EXPECT_EQ(pageCounts(pages), QString::fromLatin1(row.pages));
        EXPECT_TRUE(pages.front().isFirst);
        for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_FALSE(pages[i].isFirst);
    }
}

TEST(OrderPagesTest, aHeadingMovesWithItsFirstRowAndLetterheadsShrinkThePage) {
    AppSettings settings;
    settings.showCustomerName = false;
    // 634 + 22 = 656 points on the first page: the 12×12 heading and nine rows of six take 622, leaving 34;
    // the 10×8 heading (28) would fit, but not with its first row (66), so both go to the next page.
    std::vector<CartItem> lines;
    for (int i = 0; i < 54; ++i) lines.push_back(cartLine(QStringLiteral("Print 12x12"), 1));
    for (int i = 0; i < 3; ++i) lines.push_back(cartLine(QStringLiteral("Print 8x10"), 1));
    const auto budget = make::pageBudget({&settings, {}, {}, 0});
    EXPECT_EQ(budget.capacity(budget.firstHeader), 656);
    const auto pages = make::planPages(make::orderBlocks(lines), budget);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].blocks.size(), 10u);
    EXPECT_EQ(describe(pages[1].blocks), QStringList({"PH10×8:3", "PR3"}));

    settings.letterheadTopMM = 20;
    settings.letterheadBottomMM = 15;
    EXPECT_NEAR(make::pageBudget({&settings, {}, {}, 0}).usable, 670.79, 0.01);

    // A line taller than a page stands alone on one.
    const std::vector<CartItem> tall{cartLine("Framed", 1, 1, CartLineKind::product, QString(10'000, QLatin1Char('n'))),
                                     cartLine("Framed 2", 1)};
    EXPECT_EQ(pageCounts(make::planPages(make::orderBlocks(tall), budget)), QStringLiteral("1*2"));
}

TEST(RowStripsTest, aPartIsARunOfStrips) {
    // A row with a 42-point head beside strips of 10 points, 2 points apart, the third kept with the fourth.
    make::RowExtent row{.padTop = 4, .padBottom = 4, .head = 42};
    for (int i = 0; i < 6; ++i)
        row.strips.push_back({.above = i > 0 ? 2.0 : 0.0, .height = 10, .keepWithNext = i == 2});
    struct Row {
        std::size_t first, count;
        double height;
    };
    for (const Row& r : std::vector<Row>{{0, 6, 4 + 70 + 4},  // all six: taller than the head
                                         {0, 2, 4 + 42 + 4},  // the head's room on the first part
                                         {2, 2, 4 + 22 + 4},  // a later part drops the space above its first strip
                                         {4, make::StripRange::kAll, 4 + 22 + 4}}) {
        SCOPED_TRACE(testing::Message() << r.first << "+" << r.count);
        EXPECT_DOUBLE_EQ(row.height({r.first, r.count}), r.height);
    }
    EXPECT_TRUE(row.isWhole({}));
    EXPECT_FALSE(row.isWhole({1}));
    EXPECT_EQ(row.fitting(0, 78), 6u);
    EXPECT_EQ(row.fitting(0, 49), 0u);  // not even the head fits
    EXPECT_EQ(row.fitting(0, 50), 2u);
    EXPECT_EQ(row.fitting(0, 53), 2u);  // three would fit, but the third is kept with the fourth
    EXPECT_EQ(row.fitting(2, 18), 1u);  // the kept strip alone, when nothing else fits
    EXPECT_EQ(row.fitting(3, 1000), 3u);
}

/// The parts of the pages as words: "L:<title>" for a whole line, "L:<title>[first+count]" for a part of
/// one, "C" for the whole closing section and "C[first+count]" for a part; pages separated by " | ".
QString partsOf(const std::vector<make::PlannedPage>& pages) {
    QStringList out;
    const auto range = [](make::StripRange part) {
        return part == make::StripRange{} ? QString() : QStringLiteral("[%1+%2]").arg(part.first).arg(part.count);
    };
    for (const make::PlannedPage& page : pages) {
        QStringList words;
        for (const PDFBlock& block : page.blocks)
            words << QStringLiteral("L:") + block.lines.front().title + range(block.part);
        if (page.closing) words << QStringLiteral("C") + range(*page.closing);
        out << words.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral(" | "));
}

TEST(OrderPagesTest, measuredRowsGetTheirRoomAndTallRowsCarryOnOverTheNextPages) {
    // Without the customer line the first page holds 656 points of rows, a later page 698. A line titled
    // "Tall" is 150 strips of 10 points; "Wide" lays out 320 points high; the others keep their 52.
    AppSettings settings;
    settings.showCustomerName = false;
    const auto budget = make::pageBudget({&settings, {}, {}, 0});
    make::PageMeasure measure;
    measure.row = [](const PDFBlock& block) {
        const QString title = block.lines.front().title;
        if (title == QLatin1String("Wide")) return make::RowExtent::fixed(320);
        if (title != QLatin1String("Tall")) return make::RowExtent::fixed(make::blockHeight(block));
        make::RowExtent tall{.padTop = 4, .padBottom = 4, .head = 42};
        tall.strips.assign(150, {.height = 10});
        return tall;
    };
    measure.closing = make::RowExtent::fixed(100);
    struct Row {
        const char* name;
        QStringList titles;
        double firstHeader;  // as drawn, with the column header
        const char* pages;
    };
    const std::vector<Row> rows{
        {"a tall row starts a page and carries on; the rows after it follow its last part",
         {"A", "B", "Tall", "C"},
         0,
         "L:A L:B | L:Tall[0+69] | L:Tall[69+69] | L:Tall[138+12] L:C C"},
        {"a row that lays out taller than its fixed height gets the room it takes",
         {"A", "Wide", "Wide", "B"},
         0,
         "L:A L:Wide | L:Wide L:B C"},
        {"a header drawn taller than its fixed height leaves less room under it",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
         330,  // 770 − 330 − 20 = 420 points: eight rows
         "L:A L:B L:C L:D L:E L:F L:G L:H | L:I L:J C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CartItem> lines;
        for (const QString& title : row.titles) lines.push_back(cartLine(title, 1));
        measure.firstHeader = row.firstHeader;
        measure.footer = 20;
        EXPECT_EQ(partsOf(make::planPages(make::orderBlocks(lines), budget, &measure)).toStdString(), row.pages);
    }
}

TEST(OrderPagesTest, aClosingSectionTallerThanAPageCarriesOnWithItsTotalsTogether) {
    // The closing section: "Order notes" kept with the first line of the notes, 80 lines of notes of 11
    // points, then six totals rows of 15 points, 4 apart, kept together; 8 points under it.
    AppSettings settings;
    settings.showCustomerName = false;
    const auto budget = make::pageBudget({&settings, QString(7000, QLatin1Char('o')), {}, 0});
    make::PageMeasure measure;
    measure.row = [](const PDFBlock& block) { return make::RowExtent::fixed(make::blockHeight(block)); };
    measure.closing.padBottom = 8;
    measure.closing.strips.push_back({.height = 12, .keepWithNext = true});
    for (int i = 0; i < 80; ++i) measure.closing.strips.push_back({.above = i == 0 ? 2.0 : 0.0, .height = 11});
    for (int i = 0; i < 6; ++i)
        measure.closing.strips.push_back({.above = i == 0 ? 8.0 : 4.0, .height = 15, .keepWithNext = i < 5});
    struct Row {
        int lines;
        const char* pages;
    };
    // A later page holds 698 points: the title and 61 lines of notes (12 + 2 + 671 + 8 = 693); the last 19
    // lines and the totals follow. Under ten rows the section does not fit and starts a page of its own.
    for (const Row& row : std::vector<Row>{{0, " | C[0+62] | C[62+25]"}, {10, "L:F | C[0+62] | C[62+25]"}}) {
        SCOPED_TRACE(row.lines);
        std::vector<CartItem> lines;
        for (int i = 0; i < row.lines; ++i) lines.push_back(cartLine(QStringLiteral("F"), 1));
        QString expected = QString::fromLatin1(row.pages);
        expected.replace(QStringLiteral("L:F"), QStringList(std::size_t(row.lines), QStringLiteral("L:F")).join(' '));
        EXPECT_EQ(partsOf(make::planPages(make::orderBlocks(lines), budget, &measure)).toStdString(),
                  expected.toStdString());
    }

    // With 58 lines of notes the first totals row would still fit under them (12 + 2 + 638 + 23 + 8 = 683),
    // but not the rest of the stack: it goes to the next page with the others.
    make::RowExtent closing = measure.closing;
    closing.strips.erase(closing.strips.begin() + 1, closing.strips.begin() + 23);
    measure.closing = closing;
    EXPECT_EQ(partsOf(make::planPages({}, budget, &measure)).toStdString(), " | C[0+59] | C[59+6]");
}

}  // namespace
}  // namespace corvane::test
