/*
 * Checks that an outside name is cut down to its last component or refused, and that a path counts
 * as inside a folder only when it still lies below it once its dot parts are worked out.
 */
#include "platform/BareName.h"

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(BareName, onlyPlainLastComponents) {
    struct Row {
        QString input;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {QStringLiteral("swatch.png"), QStringLiteral("swatch.png")},
        {QStringLiteral("/Users/someone/frames/swatch.png"), QStringLiteral("swatch.png")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("."), std::nullopt},
        {QStringLiteral(".."), std::nullopt},
        {QStringLiteral("a/.."), std::nullopt},
        {QStringLiteral("/"), std::nullopt},
        {QStringLiteral("dir/"), std::nullopt},
        {QStringLiteral("bad") + QChar(u'\0') + QStringLiteral("name"), std::nullopt},
        {QStringLiteral("..hidden"), QStringLiteral("..hidden")},
    };
    // Only what follows the last slash is judged: "../../etc/passwd" passes as "passwd", while
    // "a/.." ends in ".." and "dir/" in nothing, so both give no name.
    for (const auto& row : rows) EXPECT_EQ(bareName(row.input), row.expected) << row.input.toStdString();
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/frames"), QStringLiteral("../x.png")), QStringLiteral("/data/frames/x.png"));
    EXPECT_EQ(fileInFolder(QStringLiteral("/data/frames"), QStringLiteral("..")), std::nullopt);
}

TEST(BareName, insideFolder) {
    const QString cache = QStringLiteral("/data/cache");
    EXPECT_TRUE(isInsideFolder(QStringLiteral("/data/cache/a_thumb.jpg"), cache));
    EXPECT_TRUE(isInsideFolder(QStringLiteral("/data/cache/sub/./a.jpg"), cache + QStringLiteral("/")));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/data/cache"), cache));
    // The text starts with "/data/cache" here too, so a bare prefix comparison without the
    // separator would let it in.
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/data/cacheX/a.jpg"), cache));
    // The ".." leads to /data/library.json, outside the cache although the text begins with its
    // path.
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/data/cache/../library.json"), cache));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/"), cache));
    EXPECT_FALSE(isInsideFolder(QString(), cache));
}
