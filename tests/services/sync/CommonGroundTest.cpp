// What the sync client keeps of its common ground when its writes fail: a base whose write failed stays what a
// failed operation falls back to, whatever bases are taken meanwhile, until a base reaches the disk; a stand-in
// whose write failed is still written before the date of a later change once a base is taken, until a base lands.
#include "TwoComputers.h"
#include "services/sync/CommonGround.h"
#include "store/core/SaveQueue.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/core/SyncBaseAside.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class CommonGroundTest : public test::TwoComputersTest {
protected:
    /// A keeper of `c`'s common ground beside its client's, the disk as the client left it.
    static std::shared_ptr<CommonGroundKeeper> keeperOf(test::Computer& c) {
        c.store->saveQueue().drain();
        return std::make_shared<CommonGroundKeeper>(c.catalogue(), *c.prefs);
    }
    /// A base whose settings carry the VAT rate `vat`.
    static ground::Base baseWithVat(double vat) {
        auto copy = std::make_shared<store::SyncPayload>();
        copy->settings.vatRatePercent = vat;
        return {std::move(copy), std::nullopt};
    }
    /// The VAT rate of the base that serves; -1 without one.
    static double baseVat(CommonGroundKeeper& keeper) {
        const std::shared_ptr<const store::SyncPayload> base = keeper.base();
        return base ? base->settings.vatRatePercent : -1;
    }
    /// `keeper` takes the base of VAT `vat` for an operation still under way.
    static void take(CommonGroundKeeper& keeper, double vat) {
        const std::atomic<bool> underWay{false};
        ASSERT_TRUE(keeper.take(baseWithVat(vat), underWay));
    }
    /// An operation of `keeper`'s client failed as the base it wrote did not land.
    static void baseNotSaved(CommonGroundKeeper& keeper) {
        std::atomic<bool> failed{false};
        keeper.operationFailed(failed, true);
    }
    /// `keeper` takes the base of VAT `vat`, which reaches the disk.
    static void landBase(CommonGroundKeeper& keeper, double vat) {
        ASSERT_NO_FATAL_FAILURE(take(keeper, vat));
        GroundWrite write;
        write.base = baseWithVat(vat);
        write.baseBytes = CommonGroundKeeper::baseBytes(*write.base);
        ASSERT_TRUE(keeper.writeNow(write, {}));
    }
};

}  // namespace

TEST_F(CommonGroundTest, aBaseWhoseWriteFailedIsWhatAFailedOperationFallsBackToUntilABaseLands) {
    test::Computer& a = open(m_a);
    const std::shared_ptr<CommonGroundKeeper> keeper = keeperOf(a);
    const auto failedOperation = [&] { keeper->dropWhatDidNotLand(a.catalogue().syncSnapshot(), false); };
    failedOperation();
    take(*keeper, 1);
    baseNotSaved(*keeper);
    take(*keeper, 2);
    EXPECT_EQ(baseVat(*keeper), 2) << "a base taken since serves";
    failedOperation();
    EXPECT_EQ(baseVat(*keeper), 1) << "the base taken since never landed: the one kept describes the settings file";

    take(*keeper, 3);
    baseNotSaved(*keeper);
    failedOperation();
    EXPECT_EQ(baseVat(*keeper), 3) << "the base whose write failed last is the one kept";

    landBase(*keeper, 4);
    EXPECT_TRUE(std::holds_alternative<ground::Base>(keeper->ground()));
    EXPECT_EQ(baseVat(*keeper), 4);
    failedOperation();
    EXPECT_FALSE(std::holds_alternative<ground::BaseUnsaved>(keeper->ground())) << "a base landed: none is kept";
}

// The stand-in is refused as the keeper makes it, and again before the date of a later change: the date is not
// written, and the write says which file failed. Once the stand-in can be written, it reaches the disk before the
// date, until a base lands.
TEST_F(CommonGroundTest, aStandInNotOnTheDiskGoesBeforeAChangesDateUntilABaseLands) {
    test::Computer& a = open(m_a);
    const std::shared_ptr<CommonGroundKeeper> keeper = keeperOf(a);
    const QString standInFile = store::syncBaseStandInFile();
    QFile::remove(standInFile);
    // A folder in its place: the stand-in cannot be written.
    ASSERT_TRUE(QDir().mkpath(standInFile));
    keeper->dropWhatDidNotLand(a.catalogue().syncSnapshot(), false);
    a.store->saveQueue().drain();
    ASSERT_TRUE(QFileInfo(standInFile).isDir());

    take(*keeper, 1);
    const std::optional<qint64> dateBefore = keeper->localChangeDateOnDisk();
    GroundWrite dated;
    dated.localModifiedAt = 1'000'000;
    const auto refused = keeper->writeNow(dated, {});
    ASSERT_FALSE(refused) << "the stand-in was refused a second time";
    EXPECT_EQ(refused.error().file, QStringLiteral("syncBaseStandIn.json"));
    EXPECT_EQ(keeper->localChangeDateOnDisk(), dateBefore) << "no date without the stand-in before it";

    ASSERT_TRUE(QDir(standInFile).removeRecursively());
    ASSERT_TRUE(keeper->writeNow(dated, {}));
    EXPECT_TRUE(QFileInfo(standInFile).isFile()) << "the stand-in reached the disk before the date";
    EXPECT_EQ(keeper->localChangeDateOnDisk(), 1'000'000);

    landBase(*keeper, 2);
    EXPECT_FALSE(QFileInfo::exists(standInFile));
    ASSERT_TRUE(keeper->writeNow(dated, {}));
    EXPECT_FALSE(QFileInfo::exists(standInFile)) << "a base landed: the stand-in describes nothing any more";
}

// A landed base whose mark cannot be removed stops the order there: the date of the change and the record of the row
// write it describes stay as they were, and the write says which file stayed. Once the mark can go, the next write
// removes it and what follows it.
TEST_F(CommonGroundTest, aMarkThatStaysBesideALandedBaseStopsWhatFollowsIt) {
    test::Computer& a = open(m_a);
    const std::shared_ptr<CommonGroundKeeper> keeper = keeperOf(a);
    const QString mark = store::syncBaseAsideFile();
    // A folder holding a file in the mark's place: no removal of a file takes it.
    ASSERT_TRUE(QDir().mkpath(mark + QStringLiteral("/inside")));

    take(*keeper, 3);
    const std::optional<qint64> dateBefore = keeper->localChangeDateOnDisk();
    GroundWrite write;
    write.base = baseWithVat(3);
    write.baseBytes = CommonGroundKeeper::baseBytes(*write.base);
    write.localModifiedAt = 2'000'000;
    const auto stopped = keeper->writeNow(write, {});
    ASSERT_FALSE(stopped) << "the mark stayed beside the base";
    EXPECT_EQ(stopped.error().file, QStringLiteral("syncBaseSetAside.json"));
    EXPECT_EQ(keeper->localChangeDateOnDisk(), dateBefore) << "no date after a step that failed";

    ASSERT_TRUE(QDir(mark).removeRecursively());
    ASSERT_TRUE(keeper->writeNow(write, {}));
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(keeper->localChangeDateOnDisk(), 2'000'000);
}
