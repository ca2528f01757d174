// What the sync client keeps of its common ground when its writes fail: a base whose write failed stays what a
// failed operation falls back to, whatever bases are taken meanwhile, until a base reaches the disk; a stand-in
// whose write failed is still written before the date of a later change once a base is taken, until a base lands.
#include "TwoComputers.h"
#include "services/sync/CommonGround.h"
#include "store/core/SaveQueue.h"
#include "store/core/SyncBaseAside.h"

#include <QDir>
#include <QFileInfo>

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
};

}  // namespace

TEST_F(CommonGroundTest, aBaseWhoseWriteFailedIsWhatAFailedOperationFallsBackToUntilABaseLands) {
    test::Computer& a = open(m_a);
    const std::shared_ptr<CommonGroundKeeper> keeper = keeperOf(a);
    const auto failedOperation = [&] { keeper->readFromDisk(a.catalogue().syncSnapshot(), false); };
    failedOperation();
    keeper->take(baseWithVat(1));
    keeper->baseNotSaved();
    keeper->take(baseWithVat(2));
    EXPECT_EQ(baseVat(*keeper), 2) << "a base taken since serves";
    failedOperation();
    EXPECT_EQ(baseVat(*keeper), 1) << "the base taken since never landed: the one kept describes the settings file";

    keeper->take(baseWithVat(3));
    keeper->baseNotSaved();
    failedOperation();
    EXPECT_EQ(baseVat(*keeper), 3) << "the base whose write failed last is the one kept";

    keeper->take(baseWithVat(4));
    keeper->baseLanded();
    EXPECT_TRUE(std::holds_alternative<ground::Base>(keeper->ground()));
    EXPECT_EQ(baseVat(*keeper), 4);
    failedOperation();
    EXPECT_FALSE(std::holds_alternative<ground::BaseUnsaved>(keeper->ground())) << "a base landed: none is kept";
}

TEST_F(CommonGroundTest, aStandInNotOnTheDiskGoesBeforeAChangesDateUntilABaseLands) {
    test::Computer& a = open(m_a);
    const std::shared_ptr<CommonGroundKeeper> keeper = keeperOf(a);
    const QString standInFile = store::syncBaseStandInFile();
    QFile::remove(standInFile);
    // A folder in its place: the stand-in cannot be written.
    ASSERT_TRUE(QDir().mkpath(standInFile));
    keeper->readFromDisk(a.catalogue().syncSnapshot(), false);
    a.store->saveQueue().drain();
    ASSERT_TRUE(QFileInfo(standInFile).isDir());

    keeper->take(baseWithVat(1));
    ASSERT_TRUE(QDir(standInFile).removeRecursively());
    GroundWrite dated;
    dated.localModifiedAt = 1'000'000;
    ASSERT_TRUE(keeper->writeNow(dated, {}));
    EXPECT_TRUE(QFileInfo(standInFile).isFile()) << "the stand-in reached the disk before the date";

    keeper->baseLanded();
    EXPECT_FALSE(QFileInfo::exists(standInFile));
    ASSERT_TRUE(keeper->writeNow(dated, {}));
    EXPECT_FALSE(QFileInfo::exists(standInFile)) << "a base landed: the stand-in describes nothing any more";
}
