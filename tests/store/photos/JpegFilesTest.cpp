/*
 * Checks which paths an import picks up from the files and folders a user chose, and in what
 * order. The fixture builds a small tree under one shoot folder, collectJPEGFiles walks it, and
 * the results are compared as paths relative to that folder. Marked order folders tie the two
 * headers together: markOrderFolder must run before the collecting, which then passes over such a
 * folder unless it was chosen itself.
 */
#include "store/photos/JpegFiles.h"
#include "store/photos/OrderFolderMark.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corvane {
namespace {

class JpegFilesTest : public test::IsolatedTest {
protected:
    QString shoot() const { return root() + QStringLiteral("/shoot"); }
    // A single byte is no JPEG, so whatever is collected in these tests was taken by its name and
    // not by its content.
    void touch(const QString& relative) const { writeFile(shoot() + u'/' + relative, "x"); }
    QStringList relative(const QStringList& paths) const {
        QStringList out;
        for (const QString& path : paths) out.append(QDir(shoot()).relativeFilePath(path));
        return out;
    }
};

TEST_F(JpegFilesTest, TakesJpegsOfFoldersAtAnyDepthAndChosenFilesInFileManagerOrder) {
    touch(QStringLiteral("folder/img9.JPG"));
    touch(QStringLiteral("folder/img2.jpeg"));
    touch(QStringLiteral("folder/img3.png"));
    touch(QStringLiteral("folder/notes.jpeg.txt"));
    touch(QStringLiteral("folder/sub/deeper/img1.jpg"));
    touch(QStringLiteral("folder/.hidden/img4.jpg"));
    ASSERT_TRUE(QDir().mkpath(shoot() + QStringLiteral("/folder/img5.jpg")));  // a folder named like a photo
    touch(QStringLiteral("beside/IMG7.Jpg"));

    const QStringList files =
        collectJPEGFiles({shoot() + QStringLiteral("/folder"), shoot() + QStringLiteral("/beside/IMG7.Jpg"),
                          shoot() + QStringLiteral("/gone"), shoot() + QStringLiteral("/folder/img3.png")});

    // The order goes by file name across folders, not by path: img1 comes first from the deepest
    // folder, and the separately chosen IMG7 lands between img5 and img9. The folder img5.jpg is
    // listed like a file, hidden folders are walked, and the missing path and the PNG drop out
    // without an error.
    EXPECT_EQ(relative(files),
              (QStringList{QStringLiteral("folder/sub/deeper/img1.jpg"), QStringLiteral("folder/img2.jpeg"),
                           QStringLiteral("folder/.hidden/img4.jpg"), QStringLiteral("folder/img5.jpg"),
                           QStringLiteral("beside/IMG7.Jpg"), QStringLiteral("folder/img9.JPG")}));
}

TEST_F(JpegFilesTest, NumbersInNamesOrderByValueAndCaseIsIgnored) {
    for (const char* name : {"img10.jpg", "img2.jpg", "IMG1.jpg", "Img11.jpg", "img1b.jpg"}) {
        touch(QString::fromUtf8(name));
    }
    // Plain text order would put img10 before img2; here the digits compare as the numbers 10 and
    // 2.
    EXPECT_EQ(relative(collectJPEGFiles({shoot()})),
              (QStringList{"IMG1.jpg", "img1b.jpg", "img2.jpg", "img10.jpg", "Img11.jpg"}));
}

TEST_F(JpegFilesTest, KeepsRepeatsAndGivesNothingForMissingOrNonJpegChoices) {
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.png"));
    const QString file = shoot() + QStringLiteral("/a.jpg");

    // The file is reached twice, once by itself and once through its folder, and both finds stay
    // in the list.
    EXPECT_EQ(collectJPEGFiles({file, shoot()}), (QStringList{file, file}));
    EXPECT_TRUE(
        collectJPEGFiles({shoot() + QStringLiteral("/b.png"), shoot() + QStringLiteral("/missing.jpg")}).isEmpty());
    EXPECT_TRUE(collectJPEGFiles({}).isEmpty());
}

TEST_F(JpegFilesTest, LeavesOutMarkedOrderFoldersBelowAChosenFolderButWalksOneChosenItself) {
    touch(QStringLiteral("IMG_0001.jpg"));
    touch(QStringLiteral("IMG_0006.jpg"));
    touch(QStringLiteral("Ann Lee Order/IMG_0001.jpg"));
    touch(QStringLiteral("Ann Lee Order/Yes/IMG_0006.jpg"));
    touch(QStringLiteral("edits/Order/IMG_0009.jpg"));  // named like an order folder, but unmarked
    touch(QStringLiteral("edits/deep.jpg/IMG_0002.jpg"));
    touch(QStringLiteral("edits/deep.jpg/Order.jpg/IMG_0003.jpg"));
    ASSERT_TRUE(markOrderFolder(shoot() + QStringLiteral("/Ann Lee Order")));
    ASSERT_TRUE(markOrderFolder(shoot() + QStringLiteral("/edits/deep.jpg/Order.jpg")));
    // A link of the mark's name marks nothing.
    ASSERT_TRUE(QFile::link(shoot() + QStringLiteral("/Ann Lee Order/.corvane-order"),
                            shoot() + QStringLiteral("/edits/.corvane-order")));
    EXPECT_TRUE(hasOrderFolderMark(shoot() + QStringLiteral("/Ann Lee Order")));
    EXPECT_FALSE(hasOrderFolderMark(shoot() + QStringLiteral("/edits")));

    // The folder deep.jpg is both listed for its name and walked for IMG_0002. Order.jpg inside it
    // carries the mark, so neither it nor its IMG_0003 appears, and the same holds for what lies
    // in Ann Lee Order.
    EXPECT_EQ(relative(collectJPEGFiles({shoot()})),
              (QStringList{QStringLiteral("edits/deep.jpg"), QStringLiteral("IMG_0001.jpg"),
                           QStringLiteral("edits/deep.jpg/IMG_0002.jpg"), QStringLiteral("IMG_0006.jpg"),
                           QStringLiteral("edits/Order/IMG_0009.jpg")}));
    // The mark counts only for folders met on the way down, so choosing the order folder itself
    // yields its files, those of its subfolder too.
    EXPECT_EQ(
        relative(collectJPEGFiles({shoot() + QStringLiteral("/Ann Lee Order")})),
        (QStringList{QStringLiteral("Ann Lee Order/IMG_0001.jpg"), QStringLiteral("Ann Lee Order/Yes/IMG_0006.jpg")}));
}

TEST(JpegExtensionTest, MatchesJpgAndJpegInAnyCaseAfterTheLastDot) {
    // A dot counts only in the last part of the path and needs something before it: .g.jpg passes,
    // while .jpg alone and the h in dir.jpg/h do not.
    const struct {
        const char* name;
        bool jpeg;
    } rows[] = {
        {"a.jpg", true},      {"A.JPG", true},      {"b.Jpeg", true},    {"c.jpeg.png", false}, {"d.png", false},
        {"e.jpgx", false},    {"f.", false},        {"jpg", false},      {".jpg", false},       {".g.jpg", true},
        {"dir/h.jpeg", true}, {"dir.jpg/h", false}, {"i.tar.jpg", true},
    };
    for (const auto& row : rows) EXPECT_EQ(hasJpegExtension(QString::fromUtf8(row.name)), row.jpeg) << row.name;
}

}  // namespace
}  // namespace corvane
