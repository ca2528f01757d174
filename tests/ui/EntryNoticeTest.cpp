// What a number field says when it does not take what was typed: the sentences, the shared reading of typed
// money, and the notice that shows them beside the field and goes when the person types again.
#include "model/CustomerOrder.h"
#include "ui/EntryNotice.h"
#include "ui/EntryRefusal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

// The quotation drops the spaces around what was typed. "%2 %1" must come out as typed, not be
// taken for placeholders when the sentence is put together. The alphabet is cut to 19 letters and
// an ellipsis, 20 characters in all.
TEST(EntryRefusalTest, SentencesNameWhatWasTypedAndWhatStays) {
    const struct {
        EntryRefusal why;
        const char* typed;
        const char* sentence;
    } rows[] = {
        {EntryRefusal::notANumber, " 5-0 ", "\u201C5-0\u201D is not a number, so it stays 25."},
        {EntryRefusal::notWhole, "2.5", "\u201C2.5\u201D is not a whole number, so it stays 25."},
        {EntryRefusal::tooLarge, "1e13", "\u201C1e13\u201D is too large, so it stays 25."},
        {EntryRefusal::blank, "  ", "Nothing was typed, so it stays 25."},
        {EntryRefusal::notANumber, "%2 %1", "\u201C%2 %1\u201D is not a number, so it stays 25."},
        {EntryRefusal::notANumber, "abcdefghijklmnopqrstuvwxyz",
         "\u201Cabcdefghijklmnopqrs\u2026\u201D is not a number, so it stays 25."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(entryRefusalText(row.why, QString::fromUtf8(row.typed), QStringLiteral("25")).toStdString(),
                  row.sentence);
}

// The limit itself is still accepted, as 1e12 shows, and it holds for the size of the amount, so
// -1e13 is too large though negative. Negative amounts within it are fine. An empty text has its
// own reason, apart from text that is no number.
TEST(EntryRefusalTest, MoneyIsReadWithinTheMoneyLimit) {
    // Passed in, so that the result does not depend on the locale of the machine.
    const QLocale english(QStringLiteral("en_GB"));
    using platform::NumberSyntax;
    EXPECT_EQ(readAmount(QStringLiteral("-50"), NumberSyntax::locale, english), -50.0);
    EXPECT_EQ(readAmount(QStringLiteral("1e12"), NumberSyntax::locale, english), kMoneyLimit);
    EXPECT_EQ(readAmount(QStringLiteral("-1e13"), NumberSyntax::locale, english),
              std::unexpected(EntryRefusal::tooLarge));
    EXPECT_EQ(readAmount(QStringLiteral("5-0"), NumberSyntax::decimalPointOrComma, english),
              std::unexpected(EntryRefusal::notANumber));
    EXPECT_EQ(readAmount(QString(), NumberSyntax::locale, english), std::unexpected(EntryRefusal::blank));
}

// One field at the head of a small window and one at its foot, pushed apart by the stretch: the
// first has room for a notice below it, the second has not.
class EntryNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        auto* column = new QVBoxLayout(&window);
        top = new QLineEdit(&window);
        bottom = new QLineEdit(&window);
        column->addWidget(top);
        column->addStretch(1);
        column->addWidget(bottom);
        window.show();
        // Focus moves between the fields only in an active window, and the test relies on those
        // moves.
        QApplication::setActiveWindow(&window);
    }
    // Null for several notices as well as for none, so a second one does not go unnoticed.
    static EntryNotice* noticeOf(QWidget& window) {
        const auto notices = window.findChildren<EntryNotice*>();
        return notices.size() == 1 ? notices[0] : nullptr;
    }
    QWidget window;
    QLineEdit* top = nullptr;
    QLineEdit* bottom = nullptr;
};

TEST_F(EntryNoticeTest, ShowsBesideItsFieldInsideTheWindowAndGoesWhenTheFieldIsUsedAgain) {
    EntryNotice::showFor(top, QStringLiteral("\u201Cabc\u201D is not a number, so it stays 25."));
    EntryNotice* notice = noticeOf(window);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    // QRect::bottom() is the last pixel row inside the field, hence the 1; the 3 is the gap.
    EXPECT_EQ(notice->y(), top->geometry().bottom() + 1 + 3) << "just below the field";
    EXPECT_TRUE(window.rect().contains(notice->geometry()));
    EXPECT_FALSE(notice->rect().isEmpty());
    EXPECT_EQ(EntryNotice::shownFor(bottom), QString()) << "only its own field's";

    bottom->setFocus();
    EXPECT_FALSE(EntryNotice::shownFor(top).isEmpty()) << "leaving the field keeps it";
    top->setFocus();
    EXPECT_EQ(EntryNotice::shownFor(top), QString()) << "coming back to the field";
    EntryNotice::showFor(top, QStringLiteral("again"));
    // The notice hidden a moment ago is used again, not replaced by a new one.
    EXPECT_EQ(noticeOf(window), notice) << "one notice per field";
    QTest::keyClick(top, Qt::Key_1);
    EXPECT_EQ(EntryNotice::shownFor(top), QString()) << "typing in the field";

    EntryNotice::showFor(bottom, QStringLiteral("Nothing was typed, so it stays 25."));
    const auto notices = window.findChildren<EntryNotice*>();
    ASSERT_EQ(notices.size(), 2);
    // The order of the children is not relied on: the top field's notice still holds its last
    // text, though hidden.
    EntryNotice* low = notices[0]->text() == QStringLiteral("again") ? notices[1] : notices[0];
    EXPECT_LT(low->geometry().bottom(), bottom->geometry().top()) << "above a field at the window's foot";
    // A change of width alone, from 300 to 320, is enough to take the notice away.
    window.resize(320, 200);
    EXPECT_EQ(EntryNotice::shownFor(bottom), QString()) << "the window changed size";

    EntryNotice::showFor(bottom, QStringLiteral("x"));
    delete bottom;
    // No event loop runs here, so deletions put off with deleteLater() are carried out by hand.
    // The one notice left belongs to the top field.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChildren<EntryNotice*>().size(), 1u) << "gone with its field";
}

}  // namespace
}  // namespace corvane::ui
