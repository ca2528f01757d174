// The make run's order PDF: the order taken at the click, whatever the store becomes while the photos are
// copied, with the pictures its lines were still waiting for, which the run waits for without holding the
// window.

#include "StoreFixture.h"
#include "make/order/OrderFolderRun.h"
#include "platform/DataFolders.h"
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
    const QString picture = platform::DataFolders::cartFolder() + "/framed.png";
    orders.addCartLineWithPicture(line("Framed image", 140), [&release, picture] {
        const QDeadlineTimer giveUp(kPatienceMs);
        while (!release && !giveUp.hasExpired()) QThread::msleep(1);
        QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image.save(picture) ? std::optional(picture) : std::nullopt;
    });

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

}  // namespace
}  // namespace corvane::test
