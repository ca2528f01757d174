// The legal documents: how each line is read, inline bold, the title shown twice, and "Done" (or
// Return) asking the presenter to close the sheet.
#include "ui/Button.h"
#include "ui/account/LegalDoc.h"
#include "ui/account/LegalView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane::ui;
using Kind = LegalLine::Kind;

// Follows the legal text from raw string to widget. The parser turns a document into a list of
// typed lines, a separate step turns bold markers into HTML, and titles map to documents and back.
// The view test then uses the parser's own output as its yardstick, so a change in how lines are
// split shows up in the widget count too. The close callback is counted, because the view reports
// a wish to close and leaves the closing to its owner.
TEST(LegalDocTest, LinesAreReadByTheirFirstCharacters) {
    // A marker counts when a space follows it, so "##No space" and "#hash" stay paragraphs with
    // their signs kept. The empty line and the line holding a space and a tab both become spacers.
    // Bold markers pass through untouched, as they are converted later.
    const QString text =
        QStringLiteral("# Terms of Use\n##No space\n## Licence\n- **Bold** lead\n\n \t\n#hash\nPlain **x**");
    const QList<LegalLine> expected{
        {Kind::Title, QStringLiteral("Terms of Use")},
        {Kind::Paragraph, QStringLiteral("##No space")},
        {Kind::Heading, QStringLiteral("Licence")},
        {Kind::Bullet, QStringLiteral("**Bold** lead")},
        {Kind::Spacer, {}},
        {Kind::Spacer, {}},
        {Kind::Paragraph, QStringLiteral("#hash")},
        {Kind::Paragraph, QStringLiteral("Plain **x**")},
    };
    EXPECT_EQ(legalLines(text), expected);
}

TEST(LegalDocTest, InlineMarkdown) {
    // Escaping and bold must both apply to one string: the "<" typed in the text becomes "&lt;"
    // while the "<b>" made from the asterisks stays a real tag.
    const struct Row {
        QString in, html;
    } rows[] = {
        {QStringLiteral("**Your account details:** name"), QStringLiteral("<b>Your account details:</b> name")},
        {QStringLiteral("a < b & **c**"), QStringLiteral("a &lt; b &amp; <b>c</b>")},
        {QStringLiteral("unpaired ** stays"), QStringLiteral("unpaired ** stays")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const Row& row : rows) EXPECT_EQ(inlineMarkdownHtml(row.in), row.html) << row.in.toStdString();
}

TEST(LegalDocTest, DocumentsAndTitles) {
    EXPECT_EQ(legalTitle(LegalDoc::privacy), QStringLiteral("Privacy Policy"));
    EXPECT_EQ(legalTitle(LegalDoc::terms), QStringLiteral("Terms of Use"));
    EXPECT_EQ(legalDocFromTitle(QStringLiteral("Terms of Use")), LegalDoc::terms);
    // The lookup is case-sensitive and gives an empty optional for an unknown title.
    EXPECT_FALSE(legalDocFromTitle(QStringLiteral("terms of use")).has_value());
    for (const LegalDoc doc : {LegalDoc::privacy, LegalDoc::terms}) {
        const QList<LegalLine> lines = legalLines(legalText(doc));
        // Stops here on a short document, since the next lines index up to 2.
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], (LegalLine{Kind::Title, legalTitle(doc)}));
        EXPECT_EQ(lines[1], (LegalLine{Kind::Paragraph, QStringLiteral("Last updated: June 2026")}));
        EXPECT_EQ(lines[2].kind, Kind::Spacer);
        EXPECT_EQ(&legalText(doc), &legalText(doc));  // built once
    }
    QStringList headings;
    for (const LegalLine& line : legalLines(legalText(LegalDoc::privacy)))
        if (line.kind == Kind::Heading) headings << line.text;
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Who controls your data"), QStringLiteral("Data we collect"),
                                     QStringLiteral("Legal basis"), QStringLiteral("Where it's stored"),
                                     QStringLiteral("How long we keep it"), QStringLiteral("Your rights"),
                                     QStringLiteral("Sharing"), QStringLiteral("Changes")}));
}

TEST(LegalViewTest, DoneAndReturnAskThePresenterToClose) {
    int closes = 0;
    // The callback captures the counter by reference, so the counter is declared first and
    // outlives the view.
    LegalView view(LegalDoc::terms, [&] { ++closes; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.size(), QSize(560, 620));
    // The title shows in the header and again as the document's first line.
    int titles = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (QLabel* label : view.findChildren<QLabel*>()) titles += label->text() == QStringLiteral("Terms of Use");
    EXPECT_EQ(titles, 2);
    // Spacers get a widget as well, so the two counts agree.
    EXPECT_EQ(view.lineWidgets().size(), legalLines(legalText(LegalDoc::terms)).size());

    QTest::mouseClick(view.doneButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    view.activateWindow();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(view.isVisible());  // it closes nothing itself
}
