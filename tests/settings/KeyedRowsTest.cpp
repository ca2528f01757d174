// The rows of a keyed list: kept while the keys stay the same, made again, all of them, when they change, and
// a row that goes is hidden at once but deleted only once the event it came from is over.
#include "settings/kit/RowList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>

namespace corvane::test {
namespace {

using settings::KeyedRows;

TEST(KeyedRowsTest, KeepsRowsForTheSameKeysAndMakesThemAllAgainOtherwise) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    int made = 0;
    KeyedRows<QString, QLabel> rows([&](const QString& key, std::size_t index) {
        ++made;
        return new QLabel(key + QString::number(index));
    });

    EXPECT_TRUE(rows.show(*layout, {}));
    EXPECT_FALSE(rows.show(*layout, {})) << "an empty list once shown is not made again";
    ASSERT_TRUE(rows.show(*layout, {"a", "b"}));
    const QPointer<QLabel> first = rows.rows().front();
    EXPECT_EQ(first->text(), "a0");
    EXPECT_FALSE(rows.show(*layout, {"a", "b"}));
    EXPECT_EQ(rows.rows().front(), first.data());
    EXPECT_EQ(made, 2);

    // A changed order is a change: every row is made again, in the new order.
    ASSERT_TRUE(rows.show(*layout, {"b", "a"}));
    EXPECT_EQ(made, 4);
    ASSERT_EQ(layout->count(), 2) << "the rows that went leave the layout at once";
    EXPECT_EQ(static_cast<QLabel*>(layout->itemAt(0)->widget())->text(), "b0");
    EXPECT_EQ(rows.keys(), (std::vector<QString>{"b", "a"}));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHidden()) << "hidden now, deleted later";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST(KeyedRowsTest, ComparesKeysAsTold) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    KeyedRows<std::pair<int, QString>> rows(
        [](const std::pair<int, QString>& key, std::size_t) { return new QLabel(key.second); });
    const auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
    ASSERT_TRUE(rows.show(*layout, {{1, "one"}}, sameId));
    EXPECT_FALSE(rows.show(*layout, {{1, "uno"}}, sameId)) << "only the id makes a row";
    EXPECT_TRUE(rows.show(*layout, {{2, "uno"}}, sameId));
}

}  // namespace
}  // namespace corvane::test
