// A multi-line field held to the longest text a record holds: what is typed or pasted past it is left out at a whole
// character, and the person is told once which field was shortened, again only after its text fell short of the
// bound.
#include "model/Json.h"
#include "platform/Prompter.h"
#include "support/EventWaits.h"
#include "ui/LongestText.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(LongestTextTest, aFieldShortenedPastTheBoundIsNamedOnceAtAWholeCharacter) {
    platform::ScriptedPrompter prompter;
    QPlainTextEdit field;
    ui::holdToLongestText(*field.document(), QStringLiteral("The order PDF footer"));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto told = [&] {
        runPostedEvents();
        return prompter.asked().size();
    };

    field.setPlainText(QString(json::kLongestText - 1, u'a'));
    EXPECT_EQ(told(), 0) << "a text within the bound is no news";
    field.textCursor().insertText(smile);
    EXPECT_EQ(field.toPlainText(), QString(json::kLongestText - 1, u'a')) << "a pair of code units is cut whole";
    ASSERT_EQ(told(), 1);
    EXPECT_EQ(prompter.asked()[0].message, ui::shortenedFieldMessage());
    EXPECT_EQ(prompter.asked()[0].informativeText, ui::shortenedFieldText(QStringLiteral("The order PDF footer")));
    EXPECT_TRUE(
        prompter.asked()[0].informativeText.startsWith(QStringLiteral("The order PDF footer holds at most "
                                                                      "100,000 characters")));

    QTest::keyClicks(&field, QStringLiteral("bc"));
    EXPECT_EQ(field.toPlainText().size(), json::kLongestText);
    EXPECT_EQ(told(), 1) << "typing on at the bound tells no more";

    field.setPlainText(QStringLiteral("short"));
    field.setPlainText(QString(json::kLongestText + 50'000, u'x'));
    EXPECT_EQ(field.toPlainText(), QString(json::kLongestText, u'x'));
    EXPECT_EQ(told(), 2) << "a paste past the bound after the text fell short of it is told again";
}

}  // namespace
}  // namespace corvane::test
