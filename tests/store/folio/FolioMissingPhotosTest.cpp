// Opening a Folio whose file lacks a photo's display copy, on a computer whose cache does not hold it: the
// photo is never dropped. Its display copy is made again from its original when that is here (with its crop);
// otherwise it stays as it was and the open names it. The next save keeps it, and an open that does not go on
// leaves none of the files it made.
#include "FolioFixture.h"

#include "jobs/Job.h"
#include "store/cart/CartLines.h"
#include "platform/DataFolders.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/FolioReader.h"
#include "store/folio/FolioWriter.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <filesystem>

namespace corvane::test {
namespace {

using platform::DataFolders;
using store::FolioData;

constexpr int kDisplayMax = 2560;

/// The display copies in this computer's cache folder.
qsizetype displayCopies() {
    return QDir(DataFolders::cacheFolder()).entryList({QStringLiteral("*_display.jpg")}, QDir::Files).size();
}

/// Cancels the job it is shown on once a display copy has been made again: a cancel that comes while the open
/// is under way, after it wrote files of its own.
class CancelOnceMade : public jobs::ProgressSink {
public:
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setStatus(const QString&) override {}
    bool isCanceled() const override { return displayCopies() > m_before; }

private:
    qsizetype m_before = displayCopies();
};

class FolioMissingPhotosTest : public FolioTest {
protected:
    /// A real JPEG of `size` at `path`, standing in for a photo's original.
    void writeOriginal(const QString& path, QSize size) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path, "JPEG"));
    }
    /// The names of the files in this computer's cache folder, a line each.
    static std::string cacheFiles() {
        return lines(QDir(DataFolders::cacheFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
    }
    static std::string lines(const QStringList& names) { return names.join(QLatin1Char('\n')).toStdString(); }
    /// A zip Folio file at `path` listing `photos` and carrying the files of `carried` under their own names.
    void writeFolio(const QString& path, const std::vector<ImageItem>& photos, const QStringList& carried) {
        FolioData folio;
        folio.items = photos;
        std::vector<ZipMember> members{{QStringLiteral("payload/manifest.json"), folioJson(folio)}};
        for (const QString& file : carried)
            members.push_back({QStringLiteral("payload/assets/") + QFileInfo(file).fileName(), readFile(file)});
        writeZip(path, members);
    }
    /// Opens `path` as the Open command does; the names of the photos it could not read, none when it failed.
    std::optional<QStringList> open(const QString& path) {
        std::optional<QStringList> unreadable;
        store
            ->startOpenFolio(path,
                             [&unreadable](const store::FolioFileResult& opened) {
                                 if (opened) unreadable = opened->unreadablePhotos;
                             })
            ->finish();
        return unreadable;
    }
    const ImageItem* photo(const QUuid& id) const {
        for (const ImageItem& p : store->photoLibrary().items())
            if (p.id == id) return &p;
        return nullptr;
    }
};

TEST_F(FolioMissingPhotosTest, aPhotoTheFileLacksIsMadeAgainFromItsOriginalOrKeptAndNamed) {
    const QString shoot = root() + QStringLiteral("/shoot/");
    struct Row {
        const char* name;
        QSize original;                // empty: no original on the opening computer
        bool originalIsAPhoto = true;  // false: the original is some other file
        bool carryThumbnail = true;    // the file carries the photo's thumbnail
        std::optional<CropRect> crop;  // the photo's crop
        QString displayPath;           // set: the manifest names its display copy so
        QSize remade;                  // the display copy made again; empty: none is made
    };
    const Row rows[] = {
        {"original here", {1200, 800}, true, true, {}, {}, {1200, 800}},
        {"original larger than a display copy", {4000, 3000}, true, false, {}, {}, {2560, 1920}},
        {"cropped, thumbnail missing too", {1000, 600}, true, false, CropRect{0.5, 0, 0.5, 1}, {}, {500, 600}},
        {"display copy named by nothing usable", {640, 480}, true, true, {}, QStringLiteral("/"), {640, 480}},
        {"original gone", {}, true, true, {}, {}, {}},
        {"original not a photo", {10, 10}, false, true, {}, {}, {}},
    };
    std::vector<ImageItem> photos;
    QStringList carried;
    const ImageItem whole = makePhoto(QStringLiteral("whole.jpg"), Decision::maybe);
    photos.push_back(whole);
    carried << whole.displayPath << whole.thumbnailPath;
    for (const Row& row : rows) {
        ImageItem p = makePhoto(QString::fromUtf8(row.name) + QStringLiteral(".jpg"), Decision::undecided);
        p.crop = row.crop;
        p.isFavorite = true;
        p.originalPath = shoot + p.filename;
        if (!row.displayPath.isEmpty()) p.displayPath = row.displayPath;
        if (row.carryThumbnail) carried << p.thumbnailPath;
        photos.push_back(p);
    }
    const QString path = folioPath();
    writeFolio(path, photos, carried);

    store.reset();
    moveToAnotherComputer();
    store = makeDocument();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QString original = photos[i + 1].originalPath;
        if (!rows[i].originalIsAPhoto)
            writeFile(original, "a note, not a photo");
        else if (rows[i].original.isValid())
            writeOriginal(original, rows[i].original);
    }
    const std::optional<QStringList> unreadable = open(path);
    ASSERT_TRUE(unreadable.has_value());

    ASSERT_EQ(store->photoLibrary().items().size(), photos.size()) << "no photo is dropped";
    EXPECT_EQ(readFile(photo(whole.id)->displayPath), readFile(whole.displayPath)) << "a carried copy is unpacked";
    QStringList expectedUnreadable;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const ImageItem& listed = photos[i + 1];
        const ImageItem* opened = photo(listed.id);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->decision, Decision::yes);
        EXPECT_TRUE(opened->isFavorite);
        EXPECT_EQ(opened->crop, row.crop);
        EXPECT_EQ(opened->originalPath, listed.originalPath);
        if (!row.remade.isValid()) {
            expectedUnreadable << listed.filename;
            EXPECT_FALSE(QFileInfo::exists(opened->displayPath));
            EXPECT_EQ(opened->pixelWidth, listed.pixelWidth) << "left as the Folio lists it";
            continue;
        }
        EXPECT_TRUE(QFileInfo(opened->displayPath).fileName().endsWith(QStringLiteral("_display.jpg")));
        EXPECT_TRUE(opened->displayPath.startsWith(DataFolders::cacheFolder() + QLatin1Char('/')));
        EXPECT_EQ(QImageReader(opened->displayPath).size(), row.remade);
        EXPECT_EQ(QSize(int(opened->pixelWidth), int(opened->pixelHeight)), row.remade);
        EXPECT_TRUE(QFileInfo(opened->thumbnailPath).isFile());
        if (row.carryThumbnail)
            EXPECT_EQ(readFile(opened->thumbnailPath), readFile(listed.thumbnailPath)) << "the Folio's own is kept";
        else
            EXPECT_LE(std::max(QImageReader(opened->thumbnailPath).size().width(),
                               QImageReader(opened->thumbnailPath).size().height()),
                      480);
    }
    EXPECT_EQ(lines(*unreadable), lines(expectedUnreadable));

    // Saved and opened on a third computer without the originals: every photo is still there, those made again
    // with their new display copies carried, the others still named.
    const QString saved = folioPath(QStringLiteral("Saved.cvf"));
    ASSERT_TRUE(store->saveFolio(saved));
    std::vector<ImageItem> before = store->photoLibrary().items();
    store.reset();
    QDir(root() + QStringLiteral("/shoot")).removeRecursively();
    moveToAnotherComputer(QStringLiteral("third-computer"));
    store = makeDocument();
    const std::optional<QStringList> unreadableAfterSave = open(saved);
    ASSERT_TRUE(unreadableAfterSave.has_value());
    EXPECT_EQ(lines(*unreadableAfterSave), lines(expectedUnreadable));
    ASSERT_EQ(store->photoLibrary().items().size(), photos.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(store->photoLibrary().items()[i].id, before[i].id);
        if (QFileInfo::exists(before[i].displayPath)) {
            EXPECT_EQ(readFile(store->photoLibrary().items()[i].displayPath), readFile(before[i].displayPath));
        }
    }
}

TEST_F(FolioMissingPhotosTest, aFolioCarryingNoDisplayCopyAtAllOpens) {
    // What a save writes of a Folio whose photos all lack their display copies: their thumbnails alone.
    ImageItem here = makePhoto(QStringLiteral("here.jpg"));
    here.originalPath = root() + QStringLiteral("/shoot/here.jpg");
    writeOriginal(here.originalPath, {900, 600});
    ImageItem gone = makePhoto(QStringLiteral("gone.jpg"));
    const QString path = folioPath();
    writeFolio(path, {here, gone}, {here.thumbnailPath, gone.thumbnailPath});

    store.reset();
    moveToAnotherComputer();
    store = makeDocument();
    const std::optional<QStringList> unreadable = open(path);
    ASSERT_TRUE(unreadable.has_value()) << "opened";
    EXPECT_EQ(lines(*unreadable), "gone.jpg");
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_EQ(QImageReader(photo(here.id)->displayPath).size(), QSize(900, 600));
    EXPECT_EQ(readFile(photo(gone.id)->thumbnailPath), readFile(gone.thumbnailPath));
}

TEST_F(FolioMissingPhotosTest, anOpenThatDoesNotGoOnLeavesNoneOfTheFilesItMade) {
    const ImageItem carried = makePhoto(QStringLiteral("carried.jpg"));
    std::vector<ImageItem> photos{carried};
    for (int i = 0; i < 4; ++i) {
        ImageItem p = makePhoto(QStringLiteral("remade-%1.jpg").arg(i));
        p.originalPath = root() + QStringLiteral("/shoot/") + p.filename;
        writeOriginal(p.originalPath, {800, 600});
        photos.push_back(p);
    }
    const QString cancelled = folioPath(QStringLiteral("Cancelled.cvf"));
    writeFolio(cancelled, photos, {carried.displayPath});
    // The carried copy claims more than a display copy may be: the archive is refused once the others are made.
    const QString refused = folioPath(QStringLiteral("Refused.cvf"));
    writeFolio(refused, photos, {carried.displayPath});
    claimSize(refused, QStringLiteral("payload/assets/") + QFileInfo(carried.displayPath).fileName(), 0x7FFFFFF0u);

    store.reset();
    moveToAnotherComputer();
    store = makeDocument();
    makePhoto(QStringLiteral("local.jpg"));  // files of this computer, which must stay as they are
    const std::string localBefore = cacheFiles();

    struct Row {
        const char* name;
        QString path;
        bool cancel;
        store::folio::ArchiveError error;
    };
    const Row rows[] = {
        {"cancelled once a photo was made again", cancelled, true, store::folio::ArchiveError::canceled},
        {"refused after the photos were made again", refused, false, store::folio::ArchiveError::tooLarge},
    };
    QObject context;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        jobs::JobOptions options;
        if (row.cancel) options.progress = std::make_shared<CancelOnceMade>();
        std::optional<store::folio::ArchiveError> error;
        jobs::start(
            &context, [&row](jobs::Job& job) { return store::readFolioPackage(row.path, kDisplayMax, &job); },
            [&error](const auto& read) {
                if (!read) error = read.error().error;
            },
            options)
            ->finish();
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(cacheFiles(), localBefore) << "nothing made for the Folio stays behind";
    }
}

TEST_F(FolioMissingPhotosTest, aSaveAfterTheDataFolderMovedCarriesEveryPictureItFindsOrMakesAgain) {
    // The data folder is copied elsewhere without two photos' files; the old one stays where it was.
    const ImageItem copied = makePhoto(QStringLiteral("copied.jpg"));
    ImageItem remade = makePhoto(QStringLiteral("remade.jpg"));
    writeOriginal(remade.originalPath, {900, 600});
    const ImageItem lost = makePhoto(QStringLiteral("lost.jpg"));
    CustomerOrder order;
    order.cart = {store::cart::digitalFileLine(copied, QStringLiteral("Digital file"), 20),
                  store::cart::digitalFileLine(remade, QStringLiteral("Digital file"), 20),
                  makeCartLine(QStringLiteral("Framed 20x16"))};
    store->photoLibrary().setItems({copied, remade, lost});
    store->orderBook().setOrders({order});
    store->orderBook().setSavedDesigns({makeDesign(QStringLiteral("Wall of three"))});
    store->saveLibrary();
    store.reset();
    const QString before = DataFolders::dataRoot();
    const QString moved = moveToAnotherComputer(QStringLiteral("moved-data-folder"));
    std::filesystem::copy(before.toStdString(), moved.toStdString(), std::filesystem::copy_options::recursive);
    for (const ImageItem& gone : {remade, lost})
        for (const QString& path : {gone.displayPath, gone.thumbnailPath})
            QFile::remove(moved + QStringLiteral("/cache/") + QFileInfo(path).fileName());
    store = makeDocument();
    const std::vector<ImageItem>& opened = store->photoLibrary().items();
    const auto found = std::ranges::find(opened, copied.id, &ImageItem::id);
    ASSERT_NE(found, opened.end()) << "the working copy keeps the photo whose files were copied";
    EXPECT_TRUE(found->displayPath.startsWith(moved)) << "the working copy names it here";

    std::optional<store::FolioFileNotes> notes;
    const QString path = folioPath();
    store
        ->startSaveFolio(path,
                         [&notes](const store::FolioFileResult& saved) {
                             if (saved) notes = *saved;
                         })
        ->finish();
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(lines(notes->leftOut), "lost.jpg") << "named for the alert";
    const QString text = store::savedFolioNotesText(*notes);
    EXPECT_TRUE(text.contains(QStringLiteral("lost.jpg"))) << text.toStdString();
    QStringList assets;
    for (const ZipMember& member : readZip(path))
        if (member.name.startsWith(QStringLiteral("payload/assets/")) && !member.name.endsWith(QLatin1Char('/')))
            assets << member.name;
    // Two display copies and their thumbnails (the digital lines show those), the framed line's picture, the design.
    EXPECT_EQ(assets.size(), 6) << lines(assets);
    const ImageItem* again = photo(remade.id);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->displayPath.startsWith(moved + QStringLiteral("/cache/")));
    EXPECT_EQ(QImageReader(again->displayPath).size(), QSize(900, 600)) << "the working copy takes what was made";

    // Opened where neither data folder nor the originals are: every picture but the lost photo's is there.
    store.reset();
    QDir(root() + QStringLiteral("/shoot")).removeRecursively();
    moveToAnotherComputer(QStringLiteral("third-computer"));
    store = makeDocument();
    const std::optional<QStringList> unreadable = open(path);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_EQ(lines(*unreadable), "lost.jpg");
    EXPECT_EQ(QImageReader(photo(remade.id)->displayPath).size(), QSize(900, 600));
    EXPECT_EQ(readFile(photo(copied.id)->displayPath), readFile(copied.displayPath));
    for (const CartItem& line : store->orderBook().orders().front().cart)
        EXPECT_TRUE(QFileInfo(line.thumbnailPath).isFile()) << line.title.toStdString() << " keeps its picture";
}

// What a save leaves out is named once each, in the Folio's order, however many photos share a name.
TEST_F(FolioMissingPhotosTest, whatASaveLeavesOutIsNamedOnceInTheFoliosOrder) {
    std::vector<ImageItem> photos = {makePhoto(QStringLiteral("IMG_0002.jpg")), makePhoto(QStringLiteral("kept.jpg")),
                                     makePhoto(QStringLiteral("IMG_0001.jpg")),
                                     makePhoto(QStringLiteral("IMG_0002.jpg"))};
    CustomerOrder order;
    order.cart = {makeCartLine(QStringLiteral("Canvas")), makeCartLine(QStringLiteral("Album"))};
    order.cart[0].detail = QStringLiteral("30 × 20 in");
    FolioData folio;
    folio.orders = {order};
    folio.savedDesigns = {makeDesign(QStringLiteral("Wall of three"))};
    for (const ImageItem& gone : {photos[0], photos[2], photos[3]}) QFile::remove(gone.displayPath);
    QFile::remove(order.cart[0].thumbnailPath);
    QFile::remove(*store::folio::designImagePath(folio.savedDesigns->front()));
    folio.items = std::move(photos);

    store::FolioWriteJob job = store::FolioWriteJob::make(std::move(folio), folioPath());
    job.remakeDisplayMax = kDisplayMax;
    const store::FolioWriteResult saved = store::writeFolioPackage(job);
    ASSERT_EQ(saved.outcome, store::FolioWriteOutcome::written);
    EXPECT_EQ(lines(saved.leftOut), "IMG_0002.jpg\nIMG_0001.jpg\nCanvas (30 × 20 in)\nWall of three");
}

}  // namespace
}  // namespace corvane::test
