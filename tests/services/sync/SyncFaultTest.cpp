// The settings-sync client when the backend dies part-way: the backend program is killed while a push or a
// download is under way (the proxy in front of it lets half the request or half the answer through). Nothing
// is lost on either computer or on the backend, the failure shows as such, and the next sync completes.
#include "TwoComputers.h"

#include <QDir>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncFaultTest : public test::TwoComputersTest {
protected:
    void SetUp() override {
        test::TwoComputersTest::SetUp();
        useBackendProgram();
    }
    /// Kills the backend as the proxy breaks the next matching exchange.
    void killDuring(const QByteArray& method, const QByteArray& target, test::CuttingProxy::Cut where) {
        m_proxy->cutNext(method, target, where, [this] { killProgram(); });
    }
    /// A swatch file of this computer's frames folder holds the whole picture.
    static bool swatchIsWhole(const QString& name) {
        return readFile(DataFolders::framesFolder() + QLatin1Char('/') + name + QStringLiteral(".png")) ==
               test::swatchPng();
    }
    /// Files of the frames folder other than the swatches named: a half-written download would show here.
    static QStringList strayFiles(const QStringList& swatches) {
        QStringList stray = QDir(DataFolders::framesFolder()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : swatches) stray.removeAll(name + QStringLiteral(".png"));
        return stray;
    }
};

}  // namespace

TEST_F(SyncFaultTest, theBackendKilledMidPushLosesNothing) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    // The first sync sends each file once, though it both uploads everything once and pushes: the push's
    // listing shows the file there already.
    EXPECT_EQ(m_proxy->count("POST /storage/v1/object/velmoraviewer-assets/"), 1);
    EXPECT_EQ(m_proxy->count("POST /storage/v1/object/list/"), 1);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    struct Case {
        const char* label;
        QByteArray method;
        QByteArray target;
        test::CuttingProxy::Cut where;
        bool rowWritten;  ///< the backend stored the row before it died
    };
    const std::vector<Case> cases{
        {"during the swatch upload", "POST", "/frames/", test::CuttingProxy::Cut::inRequest, false},
        {"during the row write", "PATCH", "/rest/v1/velmoraviewer_settings", test::CuttingProxy::Cut::inRequest, false},
        {"before the row write was answered", "PATCH", "/rest/v1/velmoraviewer_settings",
         test::CuttingProxy::Cut::inAnswer, true},
    };
    for (int i = 0; i < int(cases.size()); ++i) {
        const Case& c = cases[size_t(i)];
        SCOPED_TRACE(c.label);
        const QString walnut = QStringLiteral("Walnut %1").arg(i);
        test::Computer& a2 = open(m_a);
        addFrame(a2, walnut);
        const std::vector<QString> framesOfA = a2.frameNames();
        killDuring(c.method, c.target, c.where);
        const SyncStatus failed = run(a2, a2.sync->syncNow());
        EXPECT_FALSE(m_proxy->armed()) << "the cut happened";
        EXPECT_EQ(failed.kind, SyncStatus::Kind::error);
        EXPECT_FALSE(failed.message.isEmpty());
        EXPECT_EQ(a2.frameNames(), framesOfA);
        EXPECT_TRUE(swatchIsWhole(walnut));

        startProgram();
        // B reads a whole row: the one before the push, or the one the backend stored before it died.
        test::Computer& b2 = open(m_b);
        const std::vector<QString> framesOfB = b2.frameNames();
        EXPECT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(!frameId(b2, walnut).isNull(), c.rowWritten);
        for (const QString& name : framesOfB) EXPECT_FALSE(frameId(b2, name).isNull()) << name.toStdString();

        // The next sync of A completes, and B then has the frame with its whole swatch.
        test::Computer& a3 = open(m_a);
        EXPECT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(a3.frameNames(), framesOfA);
        test::Computer& b3 = open(m_b);
        EXPECT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(frameId(b3, walnut).isNull());
        EXPECT_TRUE(swatchIsWhole(walnut));
    }
}

TEST_F(SyncFaultTest, theBackendKilledMidDownloadLosesNothing) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    addFrame(b, QStringLiteral("Ash"));

    test::Computer& a2 = open(m_a);
    addFrame(a2, QStringLiteral("Walnut"));
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

    // B pulls A's Walnut; the backend dies with half its swatch sent.
    test::Computer& b2 = open(m_b);
    const std::vector<QString> framesOfB = b2.frameNames();
    killDuring("GET", "/frames/Walnut", test::CuttingProxy::Cut::inAnswer);
    const SyncStatus failed = run(b2, b2.sync->syncNow());
    EXPECT_FALSE(m_proxy->armed()) << "the cut happened";
    EXPECT_EQ(failed.kind, SyncStatus::Kind::error);
    EXPECT_FALSE(failed.message.isEmpty());
    // Walnut waits for its picture, out of B's list; the push that would follow found no backend.
    EXPECT_EQ(b2.frameNames(), framesOfB);
    EXPECT_EQ(b2.catalogue().heldSyncItems().frames.size(), 1u);
    EXPECT_EQ(strayFiles({QStringLiteral("Oak"), QStringLiteral("Ash")}), QStringList());

    startProgram();
    test::Computer& b3 = open(m_b);
    EXPECT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* name : {"Oak", "Ash", "Walnut"}) {
        EXPECT_FALSE(frameId(b3, QString::fromLatin1(name)).isNull()) << name;
        EXPECT_TRUE(swatchIsWhole(QString::fromLatin1(name))) << name;
    }
    test::Computer& a3 = open(m_a);
    EXPECT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(frameId(a3, QStringLiteral("Ash")).isNull());
    EXPECT_TRUE(swatchIsWhole(QStringLiteral("Ash")));
}
