// The settings-sync soak, short (bench/sync-soak runs it long): two computers, each a program of its own,
// against the backend program with a share of the row's and the bucket's requests answered by faults, make
// random additions, edits and deletions while they sync, their syncs and pushes running at the same time as
// the other's, one of them killed and started again now and then, and once made a new computer and once left
// without its data folder. After the faults stop and both synced twice, both computers and the row hold the
// same settings: every item added and not deleted, every field at its last value, no deleted item back, no
// built-in item of a computer that the studio never held. Now and then a computer's disk is nearly full for a
// round, or fills up wholly as the row is about to be written or once it was, or as the settings file is written,
// and at the end every picture is whole on both computers and in the bucket. The new computer's person changes its
// starter print sizes before its first sync, the row loses keys by a hand edit while the other computer is away,
// half way one computer uses "Upload this computer", after which the other edits before its next sync, and later one
// loses its sync base with an edit not sent: the copy of the edit its sync named is still in its sync history at the
// end. One computer's clock runs 5 minutes ahead or behind. Once a computer's disk refuses an edit's save
// and, room back, the computer is quit and started again: the edit is kept.
#include "driver/SoakRun.h"
#include "support/TestEnvironment.h"

#include <iostream>

using namespace corvane;

namespace {

class SyncSoakTest : public test::IsolatedTest {};

}  // namespace

TEST_F(SyncSoakTest, twoComputersOverlappingWithFaultsAndKillsLoseNothing) {
    for (const quint32 seed : {7u, 1234u}) {
        SCOPED_TRACE(seed);
        test::soak::SoakOptions options;
        options.seed = seed;
        options.rounds = 18;
        options.overlap = true;
        options.folder = root() + QStringLiteral("/soak-%1").arg(seed);
        const auto figures = test::soak::runSoak(options);
        ASSERT_TRUE(figures.has_value()) << figures.error().toStdString();
        std::cout << figures->summary(seed).toStdString() << std::endl;
        EXPECT_TRUE(figures->losses.isEmpty()) << "last steps of the run:\n"
                                               << figures->transcriptTail.join(QLatin1Char('\n')).toStdString();
        // The soak did what it claims to.
        EXPECT_EQ(figures->rounds, options.rounds);
        EXPECT_GT(figures->faults, 0);
        EXPECT_GT(figures->killsMidOperation + figures->killsBetween + figures->killsAtStep, 0);
        EXPECT_GT(figures->itemsAdded, 0);
        EXPECT_GT(figures->itemsEdited, 0);
        EXPECT_GT(figures->itemsDeleted, 0);
        EXPECT_GT(figures->fieldWrites, 0);
        EXPECT_GT(figures->overlaps, 0);
        EXPECT_GT(figures->rowWrites, 0);
        EXPECT_GT(figures->itemsCompared + figures->fieldsCompared, 0);
        EXPECT_EQ(figures->newComputers, 1);
        EXPECT_EQ(figures->lostDataFolders, 1);
        EXPECT_EQ(figures->starterChanges, 1);
        EXPECT_EQ(figures->rowsLackingKeys, 1);
        EXPECT_EQ(figures->rowsMadeWhole, 1);
        EXPECT_EQ(figures->uploads, 1);
        EXPECT_GT(figures->editsAfterUpload, 0);
        EXPECT_EQ(figures->refusedPictures, 1);
        EXPECT_EQ(figures->lostBases, 1);
        EXPECT_EQ(figures->setAsideNamed, 1);
        EXPECT_EQ(figures->syncsAfterSetAside, options.syncsAfterSetAside);
        EXPECT_EQ(figures->setAsideCopiesFound, options.syncsAfterSetAside > 0 ? 2 : 1)
            << "the named copy is looked at after the syncs that follow it, and at the end";
        EXPECT_FALSE(figures->clockOff.isEmpty());
        EXPECT_EQ(figures->noSmallDisks.toStdString(), "");
        EXPECT_GT(figures->diskFullRounds, 0);
        EXPECT_GT(figures->quitsWithUnsaved, 0);
        EXPECT_GT(figures->picturesCompared, 0);
    }
}
