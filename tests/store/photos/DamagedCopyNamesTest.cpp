#include "store/photos/DerivedFileSweep.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A working copy that does not read still names the files its paths end in: escaped as JSON writes them, after
// damage that puts its quotes out of step, and up to the point where it was cut short.
TEST(DamagedCopyNamesTest, ACopyThatDoesNotReadNamesTheFilesItsPathsEndIn) {
    static const char text[] =
        R"({"items":[{"displayPath":"/d/cache/A_display.jpg","thumbnailPath":"\/d\/cache\/A_thumb.jpg"},)"
        R"({"displayPath":"/d/cache/a\nb_display.jpg","thumbnailPath":"/d/cache/\u2024hidden_display.jpg"},)"
        // Damage: a stray quote, then paths read out of step with the copy's own quotes.
        "\x00\x00\"\x00"
        R"({"displayPath":"/d/cache/B_display.jpg","thumbnailPath":"/d/cache/B_thumb.jpg"},)"
        R"({"id":"D","displayPath":"/d/cache/C_disp)";
    NamesInDamagedCopy names;
    names.addBytes(QByteArrayView(text, sizeof text - 1));
    const struct {
        const char16_t* name;
        bool named;
    } rows[] = {
        {u"A_display.jpg", true},      {u"A_thumb.jpg", true},
        {u"a\nb_display.jpg", true},   {u"\u2024hidden_display.jpg", true},
        {u"B_display.jpg", true},      {u"B_thumb.jpg", true},
        {u"C_display.jpg", true},      {u"C_thumb.jpg", false},
        {u"A_display.jpg.tmp", false}, {u"D_display.jpg", true},
        {u"D_thumb.jpg", true},        {u"E_thumb.jpg", false},
        {u"notes.txt", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(names.names(QString::fromUtf16(row.name)), row.named) << QString::fromUtf16(row.name).toStdString();
}

// Read from a file in blocks, a name across the end of a block is named as one read whole would be.
TEST(DamagedCopyNamesTest, ACopyOnDiskIsReadAcrossItsBlocks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray copy = "{\"notes\":\"" + QByteArray((1 << 20) - 30, 'x') + "\",\"items\":[";
    for (int i = 0; i < 20; ++i) copy += "{\"displayPath\":\"/d/cache/P" + QByteArray::number(i) + "_display.jpg\"},";
    QFile file(folder.filePath(QStringLiteral("library.unreadable-20261217-101500.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(copy), copy.size());
    file.close();

    NamesInDamagedCopy names;
    names.addFile(file.fileName());
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(names.names(QStringLiteral("P%1_display.jpg").arg(i))) << i;
    EXPECT_FALSE(names.names(QStringLiteral("P20_display.jpg")));
}

}  // namespace
}  // namespace corvane
