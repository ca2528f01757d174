// The make run's order PDF: the order taken at the click, whatever the store becomes while the photos are
// copied, with the pictures its lines were still waiting for, which the run waits for without holding the
// window. A run never writes into another order's folder of the same name, and a cancelled run starts
// nothing more and says what it had made.

#include "StoreFixture.h"
#include "make/order/FolderTemplate.h"
#include "make/order/OrderFolderRules.h"
#include "make/order/OrderFolderRun.h"
#include "platform/DataFolders.h"
#include "platform/Text.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <atomic>

namespace corvane::test {
namespace {

/// The text pdftotext reads from the PDF at `path`.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class OrderFolderRunTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        m_store = makeDocument();
        m_store->catalogue().editSettings([](AppSettings& s) {
            s.makeCopyOrdered = false;
            s.makeSubfolders.clear();
            s.makeIncludeOrderPDF = true;
            s.makeIncludeFolio = false;
            s.makeRevealInFinder = false;
        });
        QDir().mkpath(root() + "/orders");
        QDir().mkpath(platform::DataFolders::cartFolder());
    }
    void TearDown() override {
        m_store.reset();
        StoreTest::TearDown();
    }

    /// Holds back the picture of a line added to the active cart until `release` is set (or the test gives up).
    void addLineWithHeldPicture(std::atomic<bool>& release) {
        const QString picture = platform::DataFolders::cartFolder() + "/framed.png";
        m_store->orderBook().addCartLineWithPicture(line("Framed image", 140), [&release, picture] {
            const QDeadlineTimer giveUp(kPatienceMs);
            while (!release && !giveUp.hasExpired()) QThread::msleep(1);
            QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkCyan);
            return image.save(picture) ? store::CartPictureFile{picture} : store::CartPictureFile{};
        });
    }

    static CartItem line(const char* title, double price) {
        CartItem item;
        item.title = QString::fromUtf8(title);
        item.price = price;
        return item;
    }

    std::unique_ptr<store::FolioDocument> m_store;
};

TEST_F(OrderFolderRunTest, theOrderPdfIsTheOrderAtTheClickWithThePicturesItsLinesWereWaitingFor) {
    store::OrderBook& orders = m_store->orderBook();
    orders.setActiveCustomerName("Ann Lee");
    orders.setActiveOrderNotes("Collect on Saturday");
    orders.addCartLines({line("Print 8x10", 25)});
    // A line just added whose picture is still being drawn at the click; held until the run waits for it (and
    // let go however the test ends, or once the test has given up on the run going on without it).
    std::atomic<bool> release = false;
    const std::shared_ptr<void> releaseOnExit(nullptr, [&release](void*) { release = true; });
    addLineWithHeldPicture(release);

    make::OrderFolderRun run(m_store->photoLibrary(), orders, m_store->catalogue(), *m_store,
                             {.reveal = {}, .now = [] { return QDateTime(QDate(2027, 3, 3), QTime(10, 0)); }});
    QString message;
    QObject::connect(&run, &make::OrderFolderRun::finished, [&](const QString& text, auto) { message = text; });
    ASSERT_TRUE(run.start(root() + "/orders", "Ann Lee Order", std::nullopt));

    // While the photos are copied the order changes, and another customer's order is made active.
    orders.setActiveOrderNotes("Changed my mind");
    orders.addCartLines({line("Canvas 20x30", 220)});
    orders.addOrder();
    orders.setActiveCustomerName("Bob Other");
    orders.addCartLines({line("Album", 400)});

    run.waitForDone();
    EXPECT_TRUE(run.isRunning()) << "the copy is done; the PDF waits for the picture, the window answering";
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !run.isRunning(); }));
    EXPECT_TRUE(message.contains("Also saved: order PDF")) << message.toStdString();

    const QString pdf = root() + "/orders/Ann Lee Order/Ann Lee Order.pdf";
    const QString text = pdfText(pdf);
    for (const char* shown :
         {"Prepared for Ann Lee", "Print 8x10", "Framed image", "Collect on Saturday", "Order 2027-03-03-002"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    for (const char* later : {"Bob Other", "Album", "Canvas", "Changed my mind"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(later))) << later;
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/Subtype /Image")) << "the line's picture, not its grey card";
}

TEST_F(OrderFolderRunTest, anotherOrdersFolderOfTheSameNameIsKeptAndTheOrderTakesAFreeName) {
    m_store->catalogue().editSettings([](AppSettings& s) { s.makeIncludeFolio = true; });
    store::OrderBook& orders = m_store->orderBook();
    make::OrderFolderRun run(m_store->photoLibrary(), orders, m_store->catalogue(), *m_store, {});
    QString message;
    QObject::connect(&run, &make::OrderFolderRun::finished, [&](const QString& text, auto) { message = text; });
    const QString parent = root() + "/orders";
    // The folder of the active order, from the default template, as the Make screen names it.
    const auto makeNow = [&] {
        const QString name = make::resolveFolderName("{customer} {label}", orders.activeOrder().customerName, "Order",
                                                     QDateTime::currentDateTime());
        EXPECT_TRUE(run.start(parent, name, std::nullopt));
        run.waitForDone();
        EXPECT_TRUE(waitUntil([&] { return !run.isRunning(); }));
    };
    const auto filesOf = [](const QString& folder) {
        QStringList bytes;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(folder + "/" + name);
            bytes << name + ":" + (file.open(QIODevice::ReadOnly) ? file.readAll().toBase64() : QByteArray());
        }
        return bytes;
    };
    // Two customers whose names make one folder name: two Smiths, and two names that clean to nothing.
    const struct {
        const char *first, *second, *folder;
    } rows[] = {{"Ann Smith", "Ann Smith", "Ann Smith Order"}, {"/", "     ", "Order"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        const QString folder = parent + "/" + row.folder, numbered = folder + " 2";
        orders.addOrder();
        orders.setActiveCustomerName(row.first);
        orders.addCartLines({line("Print 8x10", 25)});
        const QUuid first = orders.activeOrder().id;
        makeNow();
        const QStringList firstFiles = filesOf(folder);
        ASSERT_TRUE(firstFiles.join(' ').contains(QString(row.folder) + ".pdf:")) << message.toStdString();

        // Another customer of the same Folio: the first order's folder is left whole.
        orders.addOrder();
        orders.setActiveCustomerName(row.second);
        orders.addCartLines({line("Album", 450)});
        makeNow();
        EXPECT_EQ(filesOf(folder), firstFiles);
        EXPECT_TRUE(QFileInfo::exists(numbered + "/" + row.folder + " 2.pdf"));
        EXPECT_EQ(m_store->currentFolioURL(), numbered + "/" + row.folder + " 2.cvf");
        EXPECT_TRUE(message.contains(make::takenNameNote(row.folder, QString(row.folder) + " 2")))
            << message.toStdString();

        // Each order made again replaces its own folder's files, wherever it was made.
        makeNow();
        EXPECT_FALSE(QFileInfo::exists(folder + " 3"));
        EXPECT_TRUE(message.startsWith("Copied 0 files to:\n" + platform::isolated(numbered) + "\n"))
            << message.toStdString();
        orders.setActiveOrderID(first);
        makeNow();
        EXPECT_FALSE(QFileInfo::exists(folder + " 3"));
        EXPECT_TRUE(message.startsWith("Copied 0 files to:\n" + platform::isolated(folder) +
                                       "\n\nAlso saved: order PDF, Folio"))
            << message.toStdString();
    }
}

TEST_F(OrderFolderRunTest, aCancelAfterTheCopyStartsNothingMoreAndSaysWhatWasMade) {
    m_store->catalogue().editSettings([](AppSettings& s) { s.makeIncludeFolio = true; });
    store::OrderBook& orders = m_store->orderBook();
    orders.setActiveCustomerName("Ann Lee");
    orders.addCartLines({line("Print 8x10", 25)});
    std::atomic<bool> release = false;
    const std::shared_ptr<void> releaseOnExit(nullptr, [&release](void*) { release = true; });
    addLineWithHeldPicture(release);
    // An order PDF of an earlier run, in a folder no run marked: it stays as it was.
    const QString folder = root() + "/orders/Ann Lee Order";
    QDir().mkpath(folder);
    writeFile(folder + "/Ann Lee Order.pdf", "the earlier PDF");

    make::OrderFolderRun run(m_store->photoLibrary(), orders, m_store->catalogue(), *m_store, {});
    QString message;
    platform::PromptStyle style = platform::PromptStyle::Warning;
    QObject::connect(&run, &make::OrderFolderRun::finished, [&](const QString& text, platform::PromptStyle sign) {
        message = text;
        style = sign;
    });
    ASSERT_TRUE(run.start(root() + "/orders", "Ann Lee Order", std::nullopt));
    run.waitForDone();
    ASSERT_TRUE(run.isRunning()) << "the copy is done; the order PDF waits for the picture";
    run.cancel();
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !run.isRunning(); }));
    runPostedEvents();

    EXPECT_EQ(message, "Cancelled. Copied 0 files to:\n" + platform::isolated(folder) +
                           "\n\nThe rest of the order was not made.");
    EXPECT_EQ(style, platform::PromptStyle::Informational);
    EXPECT_EQ(readFile(folder + "/Ann Lee Order.pdf"), "the earlier PDF");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Ann Lee Order.cvf"));
    EXPECT_EQ(m_store->currentFolioURL(), std::nullopt);
}

}  // namespace
}  // namespace corvane::test
