// The order PDF's text pieces by their own rectangles: a paragraph stays inside its column and keeps every
// character, even a word or a single character cluster wider than the column; an amount is set smaller
// rather than cut; a caption is cut in the middle between whole characters.
#include "make/documents/PdfPaint.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvane::test {
namespace {

namespace pdf = make::pdf;

QString withoutSpaces(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

TEST(PdfTextTest, aParagraphStaysInItsColumnAndKeepsEveryCharacter) {
    struct Row {
        const char* name;
        QString text;
        QFont font;
        double width;
    };
    const std::vector<Row> rows{
        {"a word wider than the column", QString(150, QLatin1Char('W')), pdf::font(10.5, QFont::Medium), 279},
        {"one character cluster wider than the column", QString(60, QChar(0x1100)) + QChar(0x1161), pdf::font(8), 279},
        {"a word that once came out a hair too wide", QStringLiteral("W.").repeated(80), pdf::font(9), 523},
        {"words, spaces and line breaks", QStringLiteral("Hang it high.\n\nThen   level it. ").repeated(20),
         pdf::font(8, QFont::Normal, true), 269},
        {"a word of a hundred thousand characters among others",
         QStringLiteral("Hang it ") + QString(100'000, QLatin1Char('W')) + QStringLiteral(" high, then level it."),
         pdf::font(12, QFont::Medium), 523},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextBlock block = pdf::paragraph(row.text, row.font, row.width);
        ASSERT_FALSE(block.isEmpty());
        QString shown;
        double y = 0;
        for (const TextBlock::Line& line : block.lines) {
            EXPECT_GE(line.rect.left(), 0);
            EXPECT_LE(line.rect.right(), row.width);
            EXPECT_DOUBLE_EQ(line.rect.top(), y);  // stacked without gaps or overlaps
            y = line.rect.bottom();
            shown += line.text;
        }
        EXPECT_DOUBLE_EQ(block.size.height(), y);
        EXPECT_EQ(withoutSpaces(shown).toStdString(), withoutSpaces(row.text).toStdString());
    }

    // Runs in two fonts wrap as one paragraph.
    const TextBlock runs = pdf::paragraph({{QStringLiteral("Print 8x10 — "), pdf::font(8, QFont::Medium)},
                                           {QStringLiteral("crop tight ").repeated(30), pdf::font(8)}},
                                          200);
    EXPECT_GT(runs.lines.size(), 3u);
    EXPECT_TRUE(runs.lines.front().text.startsWith(QStringLiteral("Print 8x10 — crop tight")));
    for (const TextBlock::Line& line : runs.lines) EXPECT_LE(line.rect.right(), 200);
}

TEST(PdfTextTest, anAmountIsSetSmallerRatherThanCut) {
    struct Row {
        QString text;
        double width;
        bool smaller;
    };
    // The largest line total in the Total column, the largest quantity in the Qty column, a plain price.
    for (const Row& row : std::vector<Row>{{QStringLiteral("€1,000,000,000,000,000,000.00"), 68, true},
                                           {QStringLiteral("-1000000"), 30, true},
                                           {QStringLiteral("€12.50"), 68, false}}) {
        SCOPED_TRACE(row.text.toStdString());
        const TextBlock block = pdf::fittedText(row.text, pdf::font(10), row.width);
        ASSERT_EQ(block.lines.size(), 1u);
        const TextBlock::Line& line = block.lines.front();
        EXPECT_EQ(line.text, row.text);
        EXPECT_GE(line.rect.left(), 0);
        EXPECT_NEAR(line.rect.right(), row.width, 1e-6);  // against the column's right edge
        EXPECT_EQ(line.fontSize < 10, row.smaller) << line.fontSize;
        EXPECT_DOUBLE_EQ(block.size.height(), pdf::lineHeight(pdf::font(10)));  // the row keeps its line height
    }
}

TEST(PdfTextTest, aCaptionIsCutInTheMiddleBetweenWholeCharacters) {
    for (const QString& unit : {QStringLiteral("👍🏽"), QStringLiteral("e\u0301"), QStringLiteral("🇬🇧")}) {
        SCOPED_TRACE(unit.toStdString());
        const QString caption = unit.repeated(60);
        const TextBlock block = pdf::middleCutLine(caption, pdf::font(7.5), 81);
        ASSERT_EQ(block.lines.size(), 1u);
        const QString shown = block.lines.front().text;
        ASSERT_TRUE(shown.contains(QStringLiteral("…")));
        const QStringList sides = shown.split(QStringLiteral("…"));
        ASSERT_EQ(sides.size(), 2);
        for (const QString& side : sides) EXPECT_EQ(side, unit.repeated(side.size() / unit.size()));
        EXPECT_LE(block.size.width(), 81);
    }
    // A caption of one word a hundred thousand characters long is cut like any other.
    const TextBlock block = pdf::middleCutLine(QString(100'000, QLatin1Char('W')), pdf::font(7.5), 81);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_TRUE(block.lines.front().text.contains(QStringLiteral("…")));
    EXPECT_LT(block.lines.front().text.size(), 40);
    EXPECT_GT(block.size.width(), 40);
    EXPECT_LE(block.size.width(), 81);
}

}  // namespace
}  // namespace corvane::test
