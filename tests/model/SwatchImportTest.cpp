/*
 * Checks how picture files on disk become frame mouldings. A file name is split into a display
 * name and a width, chosen files and folders are expanded into one sorted list of pictures, and a
 * picture is copied into the frames folder under a name built from the new record's id. The width
 * test works on strings alone; the others write their sources below the fixture's root first, then
 * list or import them. The import tests compare the returned record with what then lies in the
 * frames folder.
 */
#include "model/SwatchImport.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/ObjectName.h"
#include "support/PngBytes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

using namespace corvane;

namespace {

class SwatchImport : public test::IsolatedTest {
protected:
    QString source(const QString& relative) const { return root() + QStringLiteral("/chosen/") + relative; }
    // The default bytes are not a picture, so tests that use them show that listing and importing
    // do not depend on decoding the file.
    QString make(const QString& relative, const QByteArray& bytes = "swatch") {
        writeFile(source(relative), bytes);
        return source(relative);
    }
    // Keeps order and repeats, so comparing the result checks sorting and duplicates at once,
    // without the root path.
    static QStringList names(const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths) out.append(QFileInfo(p).fileName());
        return out;
    }
};

}  // namespace

// The width token starts with an underscore and ends in a unit. The last one wins, and the name is
// cut from there on: "Moulding_10mm_30mm" gives "Moulding_10mm" and 30 / 25.4 = 1.1811 inches.
// Spaces, dashes and underscores left at the ends are trimmed too, but if that would leave
// nothing, as with "_20mm", the whole text stays as the name while the width still counts.
TEST(SwatchWidth, readsTheLastWidthAndCleansTheName) {
    struct Row {
        QString fileName;
        QString name;
        // Empty when no width is recognised; the name must then come back unchanged, as
        // "Oak_2inch" does.
        std::optional<double> width;
    };
    const Row rows[] = {
        {QStringLiteral("Oak_1.5in"), QStringLiteral("Oak"), 1.5},
        {QStringLiteral("Walnut_20mm"), QStringLiteral("Walnut"), 0.7874015748031497},
        {QStringLiteral("Gold_2.5cm"), QStringLiteral("Gold"), 0.984251968503937},
        {QStringLiteral("OAK_20MM"), QStringLiteral("OAK"), 0.7874015748031497},
        {QStringLiteral("Oak - _20 mm"), QStringLiteral("Oak"), 0.7874015748031497},
        {QStringLiteral("Moulding_10mm_30mm"), QStringLiteral("Moulding_10mm"), 1.1811023622047245},
        {QStringLiteral("Oak_20mm_v2"), QStringLiteral("Oak"), 0.7874015748031497},
        {QStringLiteral("_20mm"), QStringLiteral("_20mm"), 0.7874015748031497},
        {QStringLiteral(" -_20mm"), QStringLiteral(" -_20mm"), 0.7874015748031497},
        {QStringLiteral("__Oak__-_2In"), QStringLiteral("Oak"), 2.0},
        {QStringLiteral("Oak_0.5in-black"), QStringLiteral("Oak"), 0.5},  // no letter directly after the unit
        {QStringLiteral("Oak_2\t\nin"), QStringLiteral("Oak"), 2.0},
        {QStringLiteral("Black 1.5in"), QStringLiteral("Black 1.5in"), std::nullopt},
        {QStringLiteral("Oak_2inch"), QStringLiteral("Oak_2inch"), std::nullopt},
        {QStringLiteral("Oak_25mmBlack"), QStringLiteral("Oak_25mmBlack"), std::nullopt},
        {QStringLiteral("Oak_.5in"), QStringLiteral("Oak_.5in"), std::nullopt},
        {QStringLiteral("Oak_1.in"), QStringLiteral("Oak_1.in"), std::nullopt},
        {QStringLiteral("Oak"), QStringLiteral("Oak"), std::nullopt},
        {QString(), QString(), std::nullopt},
        // Too many digits to be a finite number: no width, so nothing unstorable reaches a record.
        {QStringLiteral("Oak_") + QString(400, u'9') + QStringLiteral("mm"),
         QStringLiteral("Oak_") + QString(400, u'9') + QStringLiteral("mm"), std::nullopt},
    };
    for (const auto& row : rows) {
        // Cut to 40 characters because the last row is over 400 long and would swamp the failure
        // message.
        SCOPED_TRACE(row.fileName.left(40).toStdString());
        const SwatchName got = swatchWidthFromFilename(row.fileName);
        EXPECT_EQ(got.name, row.name);
        EXPECT_EQ(got.widthInches, row.width);  // the full precision of the division
    }
}

// Extensions match in any case, and folders are searched to any depth shown here, including one
// whose name starts with a dot. The .tif and .txt files are passed over.
TEST_F(SwatchImport, collectsSwatchImagesFromFilesAndFoldersInFileNameOrder) {
    make(QStringLiteral("folder/a.PNG"));
    make(QStringLiteral("folder/b.tif"));
    make(QStringLiteral("folder/sub/c.jpeg"));
    make(QStringLiteral("folder/sub/deeper/.hidden/d.Jpg"));
    make(QStringLiteral("folder/.jpg"));  // a hidden file without extension
    const QString direct = make(QStringLiteral("e.png"));
    make(QStringLiteral("notes.txt"));
    // A link back up the tree must not make the walk loop or list anything twice.
    ASSERT_TRUE(QFile::link(source(QStringLiteral("folder")), source(QStringLiteral("folder/sub/loop"))));

    // The folder gives a.PNG, c.jpeg and d.Jpg, the direct choices add e.png and a second a.PNG,
    // and the text file and the missing file drop out without an error: five entries in all.
    const QStringList got =
        collectSwatchImageURLs({source(QStringLiteral("folder")), direct, source(QStringLiteral("notes.txt")),
                                source(QStringLiteral("missing.jpg")), source(QStringLiteral("folder/a.PNG"))});
    // A file chosen directly and again inside a chosen folder is listed twice.
    EXPECT_EQ(names(got), (QStringList{QStringLiteral("a.PNG"), QStringLiteral("a.PNG"), QStringLiteral("c.jpeg"),
                                       QStringLiteral("d.Jpg"), QStringLiteral("e.png")}));
    // The comparison above sees only file names, so one full path is checked as well.
    EXPECT_TRUE(got.contains(source(QStringLiteral("folder/sub/c.jpeg"))));
    EXPECT_TRUE(collectSwatchImageURLs({source(QStringLiteral("nowhere")), QString()}).isEmpty());
}

// Digits compare as numbers and case is ignored: 1, 2, 9, 10. Plain text order would put img10
// before img9 and the capital Img2 first. The loose file is passed last yet comes out first, so
// sorting covers the whole result and not each folder by itself.
TEST_F(SwatchImport, listsFilesInTheFileManagersNumericOrder) {
    make(QStringLiteral("walls/img10.jpg"));
    make(QStringLiteral("walls/img9.jpg"));
    make(QStringLiteral("walls/Img2.png"));
    const QString loose = make(QStringLiteral("img1.jpeg"));
    EXPECT_EQ(names(collectSwatchImageURLs({source(QStringLiteral("walls")), loose})),
              (QStringList{QStringLiteral("img1.jpeg"), QStringLiteral("Img2.png"), QStringLiteral("img9.jpg"),
                           QStringLiteral("img10.jpg")}));
}

// A link found below a chosen folder adds nothing to the list, but a link that is itself the
// choice must be followed, or the user's pick would come back empty.
TEST_F(SwatchImport, aLinkedFolderChosenDirectlyIsWalked) {
    make(QStringLiteral("real/x.jpg"));
    ASSERT_TRUE(QFile::link(source(QStringLiteral("real")), source(QStringLiteral("alias"))));
    EXPECT_EQ(names(collectSwatchImageURLs({source(QStringLiteral("alias"))})), QStringList{QStringLiteral("x.jpg")});
}

TEST_F(SwatchImport, copiesTheSwatchUnderAnUpperCaseUuidName) {
    const QString path = make(QStringLiteral("Oak_1.5in.JPG"), "oak pixels");
    const auto frame = importSwatches(path);
    ASSERT_TRUE(frame);

    // The extension is taken over in lower case, .JPG becoming .jpg, and the rest of the name is
    // the record's own id.
    const QString expectedName = json::uuidText(frame->id) + QStringLiteral(".jpg");
    EXPECT_EQ(frame->swatchPath, expectedName);
    // Checks the shape without relying on uuidText: upper-case hex in groups of 8-4-4-4-12, with
    // no braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.jpg$"))
                    .match(frame->swatchPath)
                    .hasMatch());
    EXPECT_EQ(readFile(platform::DataFolders::framesFolder() + u'/' + expectedName), QByteArray("oak pixels"));
    // The record stores only the bare name; the full path is put together from the frames folder
    // when asked for.
    EXPECT_EQ(frame->swatchFile(), platform::DataFolders::framesFolder() + u'/' + expectedName);
    EXPECT_TRUE(QFileInfo::exists(path));  // the source stays

    EXPECT_EQ(frame->name, QStringLiteral("Oak"));
    // The width read from the name goes into the parsed field, and the override stays empty until
    // something else sets it.
    EXPECT_EQ(frame->widthInchesParsed, 1.5);
    EXPECT_FALSE(frame->widthInchesOverride);
    EXPECT_FALSE(frame->depthInchesOverride);
    EXPECT_FALSE(frame->noTileMirror);
    EXPECT_EQ(frame->priceUplift, 0);
    EXPECT_FALSE(frame->upliftIsPercent);

    // The copy is named after the id, so a fresh id also keeps a second import from landing on the
    // first one's file.
    const auto again = importSwatches(path);
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, frame->id);  // every import is a moulding of its own
}

// Settings sync sends a swatch under its file name, which the one rule for names must keep as it stands: an
// extension the storage refuses, one holding a direction control that turns the name around where it is shown,
// or one longer than the rule keeps whole is left off, and the swatch is still read as the picture it is.
TEST_F(SwatchImport, anExtensionTheRuleForNamesWouldChangeIsLeftOff) {
    // Real PNG bytes are needed here, because the copy has no extension and must still decode from
    // its contents.
    const QByteArray pixels = test::pngBytes({2, 2}, Qt::darkRed);
    // The doubled backslash puts a backslash into the name, not a line break, and \x07 is a
    // control character. The last name has 18 letters after its dot.
    for (const char* name : {"Oak_2in.p%6Eg", "Oak_2in.p\\ng", "Oak_2in.png\x07", "Oak_2in.p\u202Eng",
                             "Oak_2in.\u202Egnp", "Oak_2in.pngpngpngpngpngpng"}) {
        SCOPED_TRACE(name);
        const auto frame = importSwatches(make(QString::fromUtf8(name), pixels));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(platform::isPlainObjectName(frame->swatchPath)) << frame->swatchPath.toStdString();
        EXPECT_EQ(frame->swatchPath, json::uuidText(frame->id));
        EXPECT_FALSE(QImage(*frame->swatchFile()).isNull());
    }
    // The same bytes under an ordinary extension keep it, so it is the extension and not the
    // content that decides.
    const auto plain = importSwatches(make(QStringLiteral("Oak_2in.png"), pixels));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->swatchPath, json::uuidText(plain->id) + QStringLiteral(".png"));
}

TEST_F(SwatchImport, aNameWithoutWidthKeepsTheWholeNameAndOneInch) {
    // Only the last extension is removed, so the earlier dots stay in the name. There is no
    // underscore before 1.5in, so it is not read as a width and the record falls back to 1 inch.
    const auto frame = importSwatches(make(QStringLiteral("Black 1.5in.v2.png")));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, QStringLiteral("Black 1.5in.v2"));
    EXPECT_EQ(frame->widthInchesParsed, 1.0);
    EXPECT_TRUE(frame->swatchPath.endsWith(QStringLiteral(".png")));
}

TEST_F(SwatchImport, aFailedCopyIsLoggedAndGivesNoMoulding) {
    // Must exist before the import runs, or the line it logs would be missed.
    platform::LogCapture log;
    EXPECT_FALSE(importSwatches(source(QStringLiteral("gone_2in.jpg"))));
    // Stops the test here if nothing was logged, since the next check reads the first line.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Corvane: failed to copy swatch gone_2in.jpg: ")))
        << log.lines()[0].toStdString();
    // A failed import must not leave a partial or empty file behind.
    EXPECT_TRUE(QDir(platform::DataFolders::framesFolder()).isEmpty());
}
