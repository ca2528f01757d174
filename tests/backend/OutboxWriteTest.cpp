// The outbox on a full disk: a message is written whole or not at all (a cut one would hold no usable token),
// and the sender gets the reason (the sign-up then answers that the mail could not be sent).
#include "core/Outbox.h"

#include "support/DiskFaults.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::backend {
namespace {

TEST(OutboxWriteTest, AMessageThatDoesNotFitLeavesNoFileAndSaysWhy) {
    test::FullDisk disk;
    ASSERT_TRUE(disk.ready());
    Outbox outbox(disk.path());
    ASSERT_TRUE(outbox.send(QStringLiteral("ann@example.com"), QStringLiteral("signup"), "token-1", {}, 1000));
    const QDir folder(disk.path() + QStringLiteral("/outbox"));
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(before.size(), 1);
    ASSERT_TRUE(disk.fill());

    const auto sent = outbox.send(QStringLiteral("bob@example.com"), QStringLiteral("recovery"), "token-2", {}, 2000);
    ASSERT_FALSE(sent);
    EXPECT_TRUE(sent.error().endsWith(QStringLiteral(": No space left on device"))) << sent.error().toStdString();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
}

}  // namespace
}  // namespace corvane::backend
