// The sync history's rule, case by case: ordinary copies by the order they were recorded, kept copies by their values
// and their age, an earlier version's copies by their age alone; no copy written over another; an index that does
// not read costs no copy.
#include "store/core/SyncDiskFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::store;

namespace {

class SyncHistoryRuleTest : public test::IsolatedTest {
protected:
    QString folder() const { return root() + QStringLiteral("/syncHistory"); }
    QStringList copies() const { return QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files); }
    /// Records `bytes` at `at`; the name, or the test fails.
    QString record(const QByteArray& bytes, const QDateTime& at, bool kept = false, const HeldByRow& held = {}) {
        auto name = recordInSyncHistory(folder(), bytes, QStringLiteral("local-before-pull"), at, kept, held);
        EXPECT_TRUE(name) << (name ? "" : name.error().text.toStdString());
        return name.value_or(QString());
    }
    const QDateTime m_start{QDate(2026, 6, 1), QTime(9, 0)};
};

}  // namespace

// Five kept copies, then sixty ordinary ones named by a clock that jumps about: the five stay, and of the ordinary
// copies the forty recorded last.
TEST_F(SyncHistoryRuleTest, keptCopiesStayAndOrdinaryOnesByTheOrderRecorded) {
    QStringList kept;
    for (int i = 0; i < 5; ++i) kept << record("kept " + QByteArray::number(i), m_start.addSecs(i), true);
    QStringList ordinary;
    for (int i = 0; i < 60; ++i)
        ordinary << record("ordinary " + QByteArray::number(i), m_start.addSecs(i % 2 ? -86400 * i : 60 * i));
    QStringList expected = kept + ordinary.mid(20);
    expected.sort();
    EXPECT_EQ(copies(), expected);
}

// Recording at the same second never writes over a copy: each gets a name of its own.
TEST_F(SyncHistoryRuleTest, noCopyIsWrittenOverAnother) {
    const QString first = record("first", m_start, true);
    const QString second = record("second", m_start);
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(folder() + u'/' + first), "first");
    EXPECT_EQ(readFile(folder() + u'/' + second), "second");
}

// A kept copy goes once the row holds its values, or once it was recorded more than the stated days ago; an earlier
// version's copy, which the index does not name, goes once its file is that old. Any younger one stays.
TEST_F(SyncHistoryRuleTest, keptAndEarlierCopiesGoByTheirValuesAndTheirAge) {
    const int days = kSyncHistoryKeptDays;
    const QString youngKept = record("young", m_start.addDays(-(days - 1)), true);
    const QString oldKept = record("old", m_start.addDays(-(days + 1)), true);
    const QString heldKept = record("held by the row", m_start.addDays(-1), true);
    for (const auto& [name, age] : {std::pair{"2020-01-01 00-00-00 young-earlier.json", days - 1},
                                    std::pair{"2020-01-01 00-00-00 old-earlier.json", days + 1}}) {
        const QString path = folder() + u'/' + QLatin1String(name);
        writeFile(path, "earlier");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(m_start.addDays(-age), QFileDevice::FileModificationTime));
    }
    const QString now = record("now", m_start, false, [](const QByteArray& copy) { return copy == "held by the row"; });
    QStringList expected{youngKept, now, QStringLiteral("2020-01-01 00-00-00 young-earlier.json")};
    expected.sort();
    EXPECT_EQ(copies(), expected);
    EXPECT_FALSE(copies().contains(oldKept));
    EXPECT_FALSE(copies().contains(heldKept));
}

// An index that does not read is moved aside, not written over: the copies it named, kept ones among them, go by age
// alone from then on, however many ordinary copies follow.
TEST_F(SyncHistoryRuleTest, anIndexThatDoesNotReadCostsNoCopy) {
    const QString kept = record("kept", m_start, true);
    writeFile(folder() + QStringLiteral("/.history"), "{not an index");
    for (int i = 1; i <= 45; ++i) record("ordinary", m_start.addSecs(i));
    EXPECT_TRUE(copies().contains(kept));
    EXPECT_EQ(copies().size(), 41);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".unreadable-*")}, QDir::Files | QDir::Hidden).size(), 1);
}

// A copy is marked kept only while the history names it; a copy that is not there cannot be kept.
TEST_F(SyncHistoryRuleTest, onlyARecordedCopyCanBeKept) {
    const QString name = record("copy", m_start);
    EXPECT_TRUE(keepInSyncHistory(folder(), name));
    EXPECT_FALSE(keepInSyncHistory(folder(), QStringLiteral("2026-06-01 09-00-00 elsewhere.json")));
    for (int i = 1; i <= 45; ++i) record("ordinary", m_start.addSecs(i));
    EXPECT_TRUE(copies().contains(name)) << "a copy marked kept counts among no ordinary ones";
}
