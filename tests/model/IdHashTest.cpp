#include "model/IdHash.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace {

/// Ids whose words cancel out when folded together: the first 32 bits repeat as the last 32, the rest is
/// the same in all of them. Qt's own qHash(QUuid) gives every one the same value.
std::vector<QUuid> foldingIds(int count) {
    std::vector<QUuid> ids;
    for (int n = 0; n < count; ++n) {
        const quint32 first = 0x10000000u + quint32(n);
        uchar d4[8] = {0xA1, 0xB2, 0xC3, 0xD4, 0, 0, 0, 0};
        qToBigEndian(first, d4 + 4);
        ids.emplace_back(first, 0x4242, 0x4343, d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
    }
    return ids;
}

}  // namespace

TEST(IdHash, idsMadeToCollideSpreadOverAllBuckets) {
    const std::vector<QUuid> ids = foldingIds(10000);
    QSet<std::size_t> folded, whole, lowBits;
    for (const QUuid& id : ids) {
        folded.insert(::qHash(id, 0));
        whole.insert(qHash(IdKey(id), 0));
        lowBits.insert(qHash(IdKey(id), 0) & 0xFFFF);  // what a table of 65,536 buckets sees
    }
    ASSERT_EQ(folded.size(), 1) << "the ids do what they were made for";
    EXPECT_EQ(whole.size(), qsizetype(ids.size()));
    EXPECT_GT(lowBits.size(), 9000) << "about 9,270 of 10,000 when spread evenly";

    // Every container keyed by an id uses it, and still finds each id once.
    IdSet set(ids.begin(), ids.end());
    EXPECT_EQ(set.size(), qsizetype(ids.size()));
    IdHash<int> rows;
    for (std::size_t i = 0; i < ids.size(); ++i) rows.insert(ids[i], int(i));
    EXPECT_EQ(rows.value(ids[4321]), 4321);
    EXPECT_TRUE(set.contains(ids.back()));
    EXPECT_FALSE(set.contains(QUuid::createUuid()));
}

TEST(IdHash, theContainersSeedTakesPart) {
    const IdKey id(QUuid::createUuid());
    EXPECT_NE(qHash(id, 1), qHash(id, 2));
    EXPECT_EQ(qHash(id, 1), qHash(IdKey(QUuid(id)), 1)) << "equal ids hash alike";
}
