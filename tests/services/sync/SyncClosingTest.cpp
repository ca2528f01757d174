// Closing the application while a sync downloads: a room picture that trickles in (1 KB every 50 ms, never
// silent long enough for the 60-second time-out) must not hold up the client's end, which waits for its
// job. The transfer is aborted at once; nothing half-downloaded is kept.
#include "../TricklingServer.h"
#include "TwoComputers.h"
#include "services/sync/SettingsMerge.h"
#include "support/EventWaits.h"

#include <QDir>

using namespace corvane;
using corvane::platform::DataFolders;
using SyncClosingTest = corvane::test::TwoComputersTest;

TEST_F(SyncClosingTest, closingTheClientAbortsATricklingDownload) {
    // The shared row: A's catalogue with a room whose picture the backend trickles.
    test::Computer& a = open(m_a);
    store::SyncPayload payload{a.catalogue().settings(), a.catalogue().frames(), a.catalogue().customLayouts()};
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    room.filename = QStringLiteral("Lounge.jpg");
    payload.settings.roomScenes.push_back(room);
    const QJsonObject data = QJsonDocument::fromJson(services::sync::syncBytes(payload).value()).object();
    const QByteArray row =
        QJsonDocument(
            QJsonArray{QJsonObject{{QStringLiteral("data"), data},
                                   {QStringLiteral("updated_at"), QStringLiteral("2030-01-01T00:00:00.000Z")}}})
            .toJson(QJsonDocument::Compact);

    constexpr qint64 kPicture = 64 * 1024;  // 3.2 s at the trickle's pace
    test::TricklingServer server([&](const QByteArray& method, const QByteArray& target) {
        test::TricklingServer::Answer answer;
        if (method == "GET" && target.contains("/rooms/")) {
            answer.contentType = "image/jpeg";
            answer.length = kPicture;
            answer.interval = std::chrono::milliseconds(50);
        } else {
            answer.contentType = "application/json";
            answer.prefix = target.startsWith("/rest/v1/velmoraviewer_settings") && method == "GET" ? row : "{}";
            answer.length = answer.prefix.size();
            answer.chunk = answer.length;
        }
        return answer;
    });
    m_port = server.port();
    test::Computer& b = open(m_b);
    (void)b.sync->syncNow();
    // The row, then the picture: 4 KB of it in.
    ASSERT_TRUE(test::waitUntil([&] { return server.bodyBytesSent() > row.size() + kPicture / 16; }))
        << "the picture is coming in";

    b.sync.reset();
    EXPECT_LT(server.bodyBytesSent(), row.size() + kPicture) << "the client ended before the picture did";
    // Other files' requests may be in flight beside the picture's and end unanswered too: what counts is that
    // every connection ends and the picture's never completes.
    EXPECT_TRUE(test::waitUntil([&] { return server.answersOpen() == 0; })) << "every transfer ended";
    EXPECT_GE(server.hangUps(), 1) << "the download was aborted";
    EXPECT_LT(server.bodyBytesSent(), row.size() + kPicture) << "the picture never came in whole";
    EXPECT_EQ(QDir(DataFolders::roomsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(b.catalogue().settings().roomScenes.empty()) << "nothing was applied";
}
