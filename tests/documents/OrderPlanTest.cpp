// The order PDF's blocks and its page split, as tables: which blocks an order's lines make, in which order
// and with which fixed heights, and which blocks land on which page for orders of 1 to 400 lines, with and
// without a logo and order notes.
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

}  // namespace
}  // namespace corvane::test
