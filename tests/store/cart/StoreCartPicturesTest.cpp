// Cart lines whose pictures are written by jobs: the line is in the cart at once and takes its picture when
// the job is delivered; whatever reads the lines whole (a Folio save, a backup, the working files' save that
// quitting and Make run) waits for the pictures still being written; a line gone before its picture arrives
// leaves no file behind, also when another Folio is opened while it is drawn; a picture that could not be
// drawn leaves the line without one. Of two drawings of a saved design's picture the newest stays.
#include "SettledStore.h"

#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "store/folio/FolioReader.h"
#include "model/SavedDesign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QColor>
#include <QImage>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

CartItem productLine(const char* title) {
    CartItem line;
    line.title = QString::fromUtf8(title);
    line.price = 10;
    return line;
}

/// A writer that puts a small PNG into the cart folder and gives its path.
OrderBook::PictureWriter pngWriter() {
    return [] {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        const QString path = QDir(DataFolders::cartFolder())
                                 .filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".png"));
        return image.save(path) ? CartPictureFile{path} : CartPictureFile{};
    };
}

/// The picture of the first line of the first order in the Folio file at `path`; empty when there is none.
QString firstPicture(const QString& path) {
    const auto opened = readFolioPackage(path, 2560);
    if (!opened || !opened->folio.orders || opened->folio.orders->empty() || opened->folio.orders->front().cart.empty())
        return {};
    return opened->folio.orders->front().cart.front().thumbnailPath;
}

QStringList cartFiles() { return QDir(DataFolders::cartFolder()).entryList(QDir::Files); }

}  // namespace

class StoreCartPicturesTest : public test::SettledStoreTest {
protected:
    OrderBook& orders() { return store->orderBook(); }
    const std::vector<CartItem>& cart() { return orders().activeOrder().cart; }
};

TEST_F(StoreCartPicturesTest, theLineComesAtOnceAndItsPictureWhenTheJobIsDelivered) {
    QDir().mkpath(DataFolders::cartFolder());
    CartItem line = productLine("Framed image");
    line.thumbnailPath = QStringLiteral("/somewhere/else.png");  // the job's picture is the line's only one
    int changes = 0;
    QObject::connect(&orders(), &OrderBook::ordersChanged, [&] { ++changes; });

    const auto job = orders().addCartLineWithPicture(line, pngWriter());

    ASSERT_EQ(cart().size(), 1u);
    EXPECT_EQ(cart()[0].id, line.id);
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty()) << "no picture before the job is delivered";
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_TRUE(orders().picturesPending());
    settle();

    job->waitForDone();
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty()) << "written, but not yet delivered on the main thread";
    QCoreApplication::processEvents();
    EXPECT_FALSE(orders().picturesPending());
    ASSERT_EQ(cartFiles().size(), 1);
    EXPECT_EQ(QFileInfo(cart()[0].thumbnailPath).fileName(), cartFiles()[0]);
    EXPECT_EQ(changes, 2) << "the line, then its picture";
    EXPECT_EQ(effects(), test::kFolioChanged) << "the picture is saved with the Folio";
}

TEST_F(StoreCartPicturesTest, whatReadsTheLinesWholeWaitsForPicturesStillBeingWritten) {
    const QString folioFile = QDir(DataFolders::dataRoot()).filePath(QStringLiteral("order.cvf"));
    struct Row {
        const char* what;
        std::function<void(FolioDocument&)> read;
        /// The path of the picture the read kept for the line, as it kept it.
        std::function<QString(FolioDocument&)> kept;
    } rows[] = {
        {"a Folio save", [&](FolioDocument& s) { ASSERT_TRUE(s.saveFolio(folioFile)); },
         [&](FolioDocument&) { return firstPicture(folioFile); }},
        {"a backup", [](FolioDocument& s) { s.writeBackup(); },
         [](FolioDocument&) {
             const QDir backups(DataFolders::backupsFolder());
             const QStringList files = backups.entryList(QDir::Files, QDir::Time);
             return files.isEmpty() ? QString() : firstPicture(backups.filePath(files.front()));
         }},
        {"quitting's save of the working files", [](FolioDocument& s) { s.flushPendingSave(); },
         [](FolioDocument& s) {
             QFile library(DataFolders::libraryFile());
             const QString picture = s.orderBook().activeOrder().cart.at(0).thumbnailPath;
             return library.open(QIODevice::ReadOnly) && library.readAll().contains(picture.toUtf8()) ? picture
                                                                                                      : QString();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        orders().clearCart();
        store->flushPendingSave();
        settle();
        QDir().mkpath(DataFolders::cartFolder());
        orders().addCartLineWithPicture(productLine("Print"), pngWriter());
        row.read(*store);
        EXPECT_FALSE(orders().picturesPending());
        ASSERT_FALSE(cart().empty());
        EXPECT_FALSE(cart()[0].thumbnailPath.isEmpty()) << "the line has its picture";
        const QString kept = row.kept(*store);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    }
}

TEST_F(StoreCartPicturesTest, aLineGoneBeforeItsPictureArrivesLeavesNoFile) {
    struct Row {
        const char* what;
        std::function<void(FolioDocument&, QUuid line)> remove;
    } rows[] = {
        {"removed", [](FolioDocument& s, QUuid line) { s.orderBook().removeCartLine(line); }},
        {"cart cleared", [](FolioDocument& s, QUuid) { s.orderBook().clearCart(); }},
        {"another Folio's orders", [](FolioDocument& s, QUuid) { s.orderBook().setOrders({CustomerOrder{}}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QDir().mkpath(DataFolders::cartFolder());
        // Held until the line is gone, so that the picture certainly arrives after.
        std::atomic<bool> release = false;
        const OrderBook::PictureWriter write = pngWriter();
        const CartItem line = productLine("Canvas");
        const auto job = orders().addCartLineWithPicture(line, [&] {
            while (!release) QThread::yieldCurrentThread();
            return write();
        });
        row.remove(*store, line.id);
        release = true;
        job->finish();
        EXPECT_TRUE(cartFiles().isEmpty()) << cartFiles().join(u' ').toStdString();
        EXPECT_TRUE(cart().empty());
    }
}

TEST_F(StoreCartPicturesTest, aPictureThatCannotBeDrawnLeavesTheLineWithoutOne) {
    const CartItem line = productLine("Album");
    orders().addCartLineWithPicture(line, [] { return CartPictureFile{}; });
    orders().finishPictures();
    ASSERT_EQ(cart().size(), 1u);
    EXPECT_EQ(cart()[0].id, line.id);
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty());
    EXPECT_FALSE(orders().picturesPending());
}

TEST_F(StoreCartPicturesTest, aReaderWaitsWithoutBlockingForThePicturesUnderWayWhenItAsked) {
    QDir().mkpath(DataFolders::cartFolder());
    // Each job is held until the test lets it go, and let go however the test ends.
    std::atomic<int> released = 0;
    const std::shared_ptr<void> releaseOnExit(nullptr, [&released](void*) { released = 2; });
    const auto heldWriter = [&released, write = pngWriter()](int turn) -> OrderBook::PictureWriter {
        return [&released, write, turn] {
            while (released < turn) QThread::yieldCurrentThread();
            return turn == 1 ? write() : CartPictureFile{};  // the second picture cannot be drawn
        };
    };
    const CartItem first = productLine("Framed image");
    const CartItem second = productLine("Album");
    const auto firstJob = orders().addCartLineWithPicture(first, heldWriter(1));
    const auto secondJob = orders().addCartLineWithPicture(second, heldWriter(2));
    const std::vector<CartItem> taken = cart();  // what a reader took when it started, pictures still under way

    int called = 0;
    int destroyedContextCalled = 0;
    QObject context;
    orders().whenPicturesDelivered(&context, [&] { ++called; });
    {
        QObject gone;
        orders().whenPicturesDelivered(&gone, [&] { ++destroyedContextCalled; });
    }
    EXPECT_EQ(called, 0) << "nothing waited for: the call returns while the pictures are drawn";

    released = 1;
    firstJob->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(called, 0) << "one picture of two delivered";
    const auto late = orders().addCartLineWithPicture(productLine("Canvas"), pngWriter());  // asked for later

    released = 2;
    secondJob->finish();
    EXPECT_EQ(called, 1) << "both delivered, the failed one too; the later picture is not waited for";
    EXPECT_EQ(destroyedContextCalled, 0);

    const std::vector<CartItem> filled = orders().withDeliveredPictures(taken);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0].thumbnailPath, cart()[0].thumbnailPath);
    EXPECT_TRUE(QFileInfo(filled[0].thumbnailPath).isFile());
    EXPECT_TRUE(filled[1].thumbnailPath.isEmpty()) << "a picture that failed leaves its line without one";

    late->finish();
    int atOnce = 0;
    orders().whenPicturesDelivered(&context, [&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1) << "nothing under way: at once";
}

/// A writer held until `release` is set, then writing a small PNG into the cart folder.
OrderBook::PictureWriter heldPngWriter(const std::atomic<bool>& release) {
    return [&release, write = pngWriter()] {
        while (!release) QThread::yieldCurrentThread();
        return write();
    };
}

TEST_F(StoreCartPicturesTest, aPictureStillDrawnWhenAnotherFolioIsOpenedGoesWithTheFolioItWasDrawnFor) {
    const QString other = QDir(DataFolders::dataRoot()).filePath(QStringLiteral("other.cvf"));
    orders().addCartLines({productLine("Canvas")});
    ASSERT_TRUE(store->saveFolio(other));
    const QString broken = QDir(DataFolders::dataRoot()).filePath(QStringLiteral("broken.cvf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a Folio") > 0);
    file.close();

    struct Row {
        const char* what;
        QString folio;
        bool arrivesDuringTheOpen;
    } rows[] = {
        {"arriving while the other Folio is read", other, true},
        {"arriving once the other Folio is open", other, false},
        {"arriving while a file that is no Folio is read: the line keeps it", broken, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        store->newFolio();
        QDir().mkpath(DataFolders::cartFolder());
        std::atomic<bool> release = false;
        const std::shared_ptr<void> releaseOnExit(nullptr, [&release](void*) { release = true; });
        const CartItem line = productLine("Framed image");
        const auto picture = orders().addCartLineWithPicture(line, heldPngWriter(release));
        // Opening with "Don't Save": nothing of the open Folio is kept.
        const auto open = store->startOpenFolio(row.folio, {});
        if (row.arrivesDuringTheOpen) {
            release = true;
            picture->finish();
        }
        open->finish();
        release = true;
        picture->finish();

        const bool opened = row.folio == other;
        ASSERT_EQ(cart().size(), 1u);
        EXPECT_EQ(cart()[0].title, opened ? "Canvas" : "Framed image");
        if (opened) {
            EXPECT_TRUE(cartFiles().isEmpty()) << cartFiles().join(u' ').toStdString();
        } else {
            ASSERT_EQ(cartFiles().size(), 1);
            EXPECT_EQ(QFileInfo(cart()[0].thumbnailPath).fileName(), cartFiles()[0]);
        }
    }
}

TEST_F(StoreCartPicturesTest, ofTwoDrawingsOfADesignPictureTheNewestStaysWhicheverEndsLast) {
    const QString designs = DataFolders::designsFolder();
    SavedDesign design;
    design.imageFile = QStringLiteral("design-A.png");
    orders().editSavedDesigns({design});
    const QString file = QDir(designs).filePath(design.imageFile);
    const auto colourOf = [](const QImage& image) { return image.isNull() ? QColor() : image.pixelColor(0, 0); };

    for (const bool olderEndsLast : {true, false}) {
        SCOPED_TRACE(olderEndsLast ? "the older drawing ends last" : "the older drawing ends first");
        QFile::remove(file);
        std::atomic<int> released = 0;  // 1: the older may end, 2: the newer, 3: both
        const std::shared_ptr<void> releaseOnExit(nullptr, [&released](void*) { released = 3; });
        const auto drawing = [&released](int turn, QColor colour) {
            return [&released, turn, colour] {
                while (released != turn && released != 3) QThread::yieldCurrentThread();
                QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
                image.fill(colour);
                return image;
            };
        };
        std::vector<QColor> shown;
        const auto show = [&](QImage picture) { shown.push_back(colourOf(picture)); };
        // Two Add to Cart of the design with a change in between: red, then blue.
        const auto older = orders().drawDesignPicture(design.id, design.imageFile, drawing(1, Qt::red), show);
        const auto newer = orders().drawDesignPicture(design.id, design.imageFile, drawing(2, Qt::blue), show);
        const auto end = [&](int turn, const std::shared_ptr<jobs::Job>& job) {
            released = turn;
            job->finish();
        };
        if (olderEndsLast) {
            end(2, newer);
            end(1, older);
        } else {
            end(1, older);
            end(2, newer);
        }
        EXPECT_EQ(colourOf(QImage(file)), QColor(Qt::blue));
        EXPECT_EQ(shown, std::vector<QColor>{QColor(Qt::blue)});
        EXPECT_EQ(QDir(designs).entryList(QDir::Files | QDir::Hidden), QStringList{design.imageFile});
    }
}
