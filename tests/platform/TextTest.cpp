// Names from outside inside our own sentences: isolated so that their direction cannot turn the sentence
// around, and shown on one line.

#include "platform/Text.h"
#include "support/ReadingOrder.h"

#include <gtest/gtest.h>

namespace corvane::platform {
namespace {

const QString kFsi = QStringLiteral("\u2068");
const QString kPdi = QStringLiteral("\u2069");

// A text cut to a number of code units keeps whole characters, whatever stands at the cut.
TEST(TextCut, WithinCodeUnitsKeepsWholeCharacters) {
    const QString smile = QStringLiteral("\U0001F600");
    const QString accented = QStringLiteral("e\u0301");
    const struct {
        const char* name;
        QString text;
        qsizetype most;
        QString kept;
    } rows[] = {
        {"short enough", QStringLiteral("Ann"), 3, QStringLiteral("Ann")},
        {"cut between letters", QStringLiteral("Anna"), 3, QStringLiteral("Ann")},
        {"cut inside a pair of code units", QStringLiteral("ab") + smile, 3, QStringLiteral("ab")},
        {"cut inside a combined character", QStringLiteral("ab") + accented, 3, QStringLiteral("ab")},
        {"a long text cut far from its start", QString(200'000, QLatin1Char('x')) + smile, 200'001,
         QString(200'000, QLatin1Char('x'))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withinCodeUnits(row.text, row.most), row.kept);
    }
}

TEST(IsolatedName, IsSetApartOnOneLineWithItsOwnIsolatesBalanced) {
    const struct {
        const char* label;
        QString name, shown;
    } rows[] = {
        {"a plain name", QStringLiteral("Ann Lee"), kFsi + QStringLiteral("Ann Lee") + kPdi},
        {"an override stays inside", QStringLiteral("Eve\u202Eevil"), kFsi + QStringLiteral("Eve\u202Eevil") + kPdi},
        {"line breaks become spaces, other controls go", QStringLiteral("Ann\nLee\u2028\u0001x"),
         kFsi + QStringLiteral("Ann Lee x") + kPdi},
        {"a pop that would close ours goes", QStringLiteral("\u2069\u202Eevil\u2069"),
         kFsi + QStringLiteral("\u202Eevil") + kPdi},
        {"an isolate left open is closed", QStringLiteral("\u2067x\u2066y\u2069"),
         kFsi + QStringLiteral("\u2067x\u2066y\u2069") + kPdi + kPdi},
        {"an empty name", QString(), kFsi + kPdi},
    };
    for (const auto& row : rows) EXPECT_EQ(isolated(row.name), row.shown) << row.label;
}

TEST(IsolatedName, NoNameTurnsTheSentenceAroundIt) {
    const QStringList ours{QStringLiteral("Customer:"), QStringLiteral("Also"), QStringLiteral("saved"),
                           QStringLiteral("order"), QStringLiteral("Folio")};
    const auto sentence = [](const QString& name) {
        return QStringLiteral("Customer: ") + name + QStringLiteral(". Also saved:\norder PDF, Folio");
    };
    const QString names[] = {
        QStringLiteral("Eve\u202Eevil"),              // right-to-left override, never closed
        QStringLiteral("Eve\u202Bx"),                 // right-to-left embedding
        QStringLiteral("\u2069\u202Eevil"),           // a pop before the override
        QStringLiteral("\u05D0\u2067x"),              // Hebrew, then an isolate left open
        QStringLiteral("Eve\u2028\u202Eevil"),        // a line separator, then the override
        QStringLiteral("\u05E9\u05E8\u05D4 \u05DC"),  // a right-to-left name
    };
    for (const QString& name : names)
        EXPECT_TRUE(test::readsInOrder(sentence(isolated(name)), ours)) << name.toStdString();
    // What the isolate prevents: the same name put in as it is.
    EXPECT_FALSE(test::readsInOrder(sentence(QStringLiteral("Eve\u202Eevil")), ours));
}

}  // namespace
}  // namespace corvane::platform
