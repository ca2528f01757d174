// What the settings-sync status says when the server's answer goes wrong after the server did answer: the
// status tells what happened in the application's words, never the network layer's or the reader's.
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncServerWordsTest : public test::TwoComputersTest {};

}  // namespace

TEST_F(SyncServerWordsTest, aCutAnswerIsToldAsCutNotAsAServerOutOfReach) {
    bothHold(QStringLiteral("Oak"));
    struct Case {
        const char* label;
        QByteArray method;
        QByteArray path;
    };
    const std::vector<Case> cases{
        {"reading the row", "GET", "/rest/v1/velmoraviewer_settings"},
        {"sending a picture", "POST", "/storage/v1/object/velmoraviewer-assets/*/frames/*"},
    };
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::Computer& a = open(m_a);
        addFrame(a, QStringLiteral("Elm %1").arg(++added));
        setFaults(R"({"rules": [{"method": ")" + c.method + R"(", "path": ")" + c.path +
                  R"(", "faults": ["cut"], "limit": 1}]})");
        const SyncStatus status = run(a, a.sync->syncNow());
        setFaults({});
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        EXPECT_EQ(status.message, triesAgainAt(QStringLiteral("The server's answer was cut short. The next sync tries "
                                                              "again."),
                                               status.retryAt.time()));
    }
}
