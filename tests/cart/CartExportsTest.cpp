// The cart's export row: what is enabled when, the names it proposes, the order PDF and the Light Blue file
// written where the user chose, a cancelled panel that says nothing, and the CRM entry always dimmed. The order
// PDF, saved or handed to the CRM, waits for the pictures still being drawn for lines just added.
#include "CartScreenFixture.h"
#include "services/ScriptedServer.h"
#include "cart/CartExportRow.h"
#include "cart/CartView.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "support/EventWaits.h"
#include "support/SpecialFiles.h"
#include "ui/section/CommandRegistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sys/stat.h>
#include <QMenu>

#include <atomic>

namespace corvane::test {
namespace {

// Builds the whole cart view with its surroundings replaced: a scripted server answers as the
// backend, the clock is fixed, and opened files are only recorded. The exports therefore run their
// real path down to the files and requests, which the tests then read.
class CartExportsTest : public CartScreenTest {
protected:
    void SetUp() override {
        CartScreenTest::SetUp();
        registry.setSignedIn(true);
        cart::CartExportHooks hooks;
        hooks.openFile = [this](const QString& path) { opened << path; };
        // The date ends up in the proposed file names, so it is fixed to keep 2027-03-03 the same
        // on any day the tests run.
        hooks.now = [] { return QDateTime(QDate(2027, 3, 3), QTime(10, 0)); };
        hooks.accessToken = [] { return std::optional<QByteArray>("user-access-token"); };
        hooks.backend = [this] { return configFor(server.baseUrl()); };
        view = std::make_unique<cart::CartView>(
            store->orderBook(), store->catalogue(), *store, prefs(), prompter, [] {}, nullptr, &registry,
            std::move(hooks));
    }
    // The view holds references to the store and to members of this fixture, and its hook appends
    // to the list declared after it, so it is destroyed here before the base class tears down.
    void TearDown() override {
        view.reset();
        CartScreenTest::TearDown();
    }

    ScriptedServer server;
    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser chooser;
    ui::CommandRegistry registry;
    std::unique_ptr<cart::CartView> view;
    QStringList opened;
};

TEST_F(CartExportsTest, enabledStateNamesAndFiles) {
    cart::CartExportRow* row = view->exportRow();
    // An empty cart has nothing to export, so both buttons and the command start out disabled.
    EXPECT_FALSE(row->exportButton()->isEnabled());
    EXPECT_FALSE(row->orderPdfButton()->isEnabled());
    EXPECT_FALSE(registry.isEnabled(cart::commands::exportLightBlue));

    useLines({"Print 8x10", "Canvas 20x30"});
    // The spaces around the name must not reach the proposed file names, which are checked below
    // as "Harbour Family".
    store->orderBook().setActiveCustomerName("  Harbour Family ");
    // Lets pending events run before the buttons are read, so the row can catch up with the
    // changed cart.
    QApplication::processEvents();
    EXPECT_TRUE(row->exportButton()->isEnabled());
    EXPECT_TRUE(row->orderPdfButton()->isEnabled());
    EXPECT_TRUE(registry.isEnabled(cart::commands::exportLightBlue));
    EXPECT_FALSE(registry.isEnabled(cart::commands::sendToCRM));
    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(row->makeExportMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Light Blue…");
    EXPECT_EQ(menu->actions()[1]->text(), "Send to Corvane CRM");
    EXPECT_FALSE(menu->actions()[1]->isEnabled());

    // Cancelled panels write nothing and say nothing.
    view->exports().saveOrderPDF();
    registry.trigger(cart::commands::exportLightBlue);
    // No answer has been scripted yet, so both panels count as cancelled, but their requests are
    // recorded and the proposed names can still be checked.
    ASSERT_EQ(chooser.saveRequests().size(), 2);
    EXPECT_EQ(chooser.saveRequests()[0].suggestedName, "Order - Harbour Family 2027-03-03.pdf");
    EXPECT_EQ(chooser.saveRequests()[0].message, "Save the order PDF");
    EXPECT_EQ(chooser.saveRequests()[1].suggestedName, "Order - Harbour Family 2027-03-03.xml");
    EXPECT_FALSE(view->state().exportMessage.has_value());

    const QString pdf = root() + "/out/order.pdf";
    const QString xml = root() + "/out/order.xml";
    QDir().mkpath(root() + "/out");
    // Answers are used up in the order given: the PDF takes the first, the Light Blue file the
    // second.
    chooser.saveAnswer(pdf).saveAnswer(xml);
    view->exports().saveOrderPDF();
    // The PDF is finished after saveOrderPDF returns, so the file and the opened list may be read
    // only after this wait. The Light Blue file is read straight after its command.
    view->exports().waitForPdf();
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    registry.trigger(cart::commands::exportLightBlue);
    EXPECT_TRUE(readFile(xml).contains("<Client"));
    EXPECT_FALSE(view->state().exportMessage.has_value());

    // A folder that cannot be written: the alert's sentence.
    chooser.saveAnswer(root() + "/missing/order.xml");
    registry.trigger(cart::commands::exportLightBlue);
    EXPECT_EQ(view->state().exportMessage, "Sorry — the Light Blue export could not be created.");
    // Cleared so that the next message can only come from the PDF.
    view->state().exportMessage.reset();
    chooser.saveAnswer(root() + "/missing/order.pdf");
    view->exports().saveOrderPDF();
    view->exports().waitForPdf();
    EXPECT_EQ(view->state().exportMessage, "Sorry — the PDF could not be created.");
}

TEST_F(CartExportsTest, aChosenLinkOrPipeIsRefusedAndNothingIsWrittenThroughIt) {
    useLines({"Print 8x10"});
    const QString outside = root() + "/elsewhere";
    // Known contents at the far end of the link, so anything written through it would show.
    writeFile(outside + "/victim.pdf", "another studio's PDF");
    QDir().mkpath(root() + "/out");
    const QString link = root() + "/out/order.pdf";
    const QString pipe = root() + "/out/order.xml";
    ASSERT_TRUE(QFile::link(outside + "/victim.pdf", link));
    ASSERT_TRUE(makeFifo(pipe));
    // Opening a pipe for writing can block until someone reads from it, which would hang the test.
    // The watchdog is given three seconds, and the check below that it has not fired shows that
    // the export never got stuck on the pipe.
    const PipeWatchdog watchdog({pipe}, std::chrono::seconds(3));

    chooser.saveAnswer(link);
    view->exports().saveOrderPDF();
    view->exports().waitForPdf();
    EXPECT_EQ(view->state().exportMessage,
              "Sorry — the PDF could not be created.\n\n“\u2068order.pdf\u2069” is a link to another "
              "place; nothing was written through it.");
    EXPECT_TRUE(opened.isEmpty());
    // Both ends are checked: the target keeps its contents, and the link is still a link and was
    // not replaced by a PDF.
    EXPECT_EQ(readFile(outside + "/victim.pdf"), "another studio's PDF");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    view->state().exportMessage.reset();
    chooser.saveAnswer(pipe);
    registry.trigger(cart::commands::exportLightBlue);
    EXPECT_EQ(view->state().exportMessage,
              "Sorry — the Light Blue export could not be created.\n\n“\u2068order.xml\u2069” is not "
              "a regular file; nothing was written in its place.");
    struct stat status {};
    // lstat reports on the path itself without opening it, so looking at the pipe can neither
    // block nor follow a link.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(watchdog.fired());
    // The System filter is needed for the pipe to be listed and Hidden for dot files, so a
    // temporary file left behind by a refused export would show up here.
    EXPECT_EQ(QDir(root() + "/out").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"order.pdf", "order.xml"}));
}

/// True when the PDF `bytes` hold a picture (a line's drawn picture; a line without one gets a drawn grey card).
bool holdsAPicture(const QByteArray& bytes) { return bytes.contains("/Subtype /Image"); }

// Runs four passes: saving and sending to the CRM, each with a picture that gets drawn and with
// one that fails. The PDF must come out either way, with an image only in the first case.
TEST_F(CartExportsTest, thePdfOfALineJustAddedWaitsForItsPictureWithoutHoldingTheWindow) {
    const QString saved = root() + "/out/order.pdf";
    struct Reader {
        const char* what;
        std::function<void()> start;
        /// The PDF as it left: the saved file, or what the CRM received.
        std::function<QByteArray()> written;
    } readers[] = {
        {"Order PDF…",
         [&] {
             chooser.saveAnswer(saved);
             view->exports().saveOrderPDF();
         },
         [&] { return readFile(saved); }},
        {"Send to Corvane CRM",
         [&] {
             // One answer for the PDF's upload and one for the order's row.
             server.script({httpAnswer(200), httpAnswer(201)});
             view->exports().makeCRMOrderPDF();
         },
         [&] {
             QByteArray upload;
             // The server keeps the requests of earlier passes, so the loop runs to the end and
             // the last upload wins, which is the one from the current pass.
             for (const ReceivedRequest& request : server.requests())
                 if (request.target.startsWith("/storage/v1/object/incoming-orders/")) upload = request.body;
             return upload;
         }},
    };
    QDir().mkpath(root() + "/out");
    QDir().mkpath(platform::DataFolders::cartFolder());
    for (const Reader& reader : readers)
        for (const bool drawn : {true, false}) {
            SCOPED_TRACE(std::string(reader.what) + (drawn ? ", picture drawn" : ", picture failed"));
            useLines({"Print 8x10"});
            const QString picture = platform::DataFolders::cartFolder() + "/drawn.png";
            QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(picture));
            // The picture job is held until the reader has started: released only afterwards, however the
            // test ends, so that nothing waits on it for ever.
            std::atomic<bool> release = false;
            // A shared_ptr calls its deleter even for a null pointer, so the flag is raised on any
            // way out, including a failed ASSERT. It is declared after the flag and so destroyed
            // before it.
            const std::shared_ptr<void> releaseOnExit(nullptr, [&release](void*) { release = true; });
            CartItem added;
            added.title = "Framed image";
            added.price = 40;
            // The job runs off the main thread and spins until released, which keeps the picture
            // unfinished for as long as the test needs. An empty CartPictureFile stands for a
            // picture that could not be drawn.
            store->orderBook().addCartLineWithPicture(added, [&release, picture, drawn] {
                while (!release) QThread::yieldCurrentThread();
                return drawn ? store::CartPictureFile{picture} : store::CartPictureFile{};
            });

            reader.start();
            // The start call has returned while the job is still held, which shows that the export
            // waits without blocking the caller.
            EXPECT_TRUE(view->exports().pdfUnderWay()) << "waiting for the picture, the window still answering";
            release = true;
            // Both flags are needed: for the CRM the work goes on after the PDF is done, and the
            // uploaded body is complete only once sending has ended.
            ASSERT_TRUE(waitUntil([&] { return !view->exports().pdfUnderWay() && !view->state().sendingToCRM; }));

            const QByteArray pdf = reader.written();
            EXPECT_TRUE(pdf.startsWith("%PDF"));
            EXPECT_EQ(holdsAPicture(pdf), drawn) << "the line's picture, or its card when none could be drawn";
            view->state().exportMessage.reset();
        }
}

// The order is captured when the hand-off starts. Each row changes what is active while the PDF is
// still waiting, and the record received must still describe Ann Lee's order throughout: name,
// notes, lines, total and Light Blue text.
TEST_F(CartExportsTest, theCrmRowIsTheOrderAtTheClickWhateverIsOpenedWhileItsPdfWaits) {
    QDir().mkpath(platform::DataFolders::cartFolder());
    const QString picture = platform::DataFolders::cartFolder() + "/drawn.png";
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    // Another studio's order, kept as a Folio file to be opened while the hand-off waits.
    const QString otherFolio = root() + "/other.cvf";
    // The other order has three lines and a different name, so details taken from the wrong order
    // cannot pass for the right ones.
    useLines({"Canvas 20x30", "Album", "Print 5x7"});
    store->orderBook().setActiveCustomerName("Bob Other");
    ASSERT_TRUE(store->saveFolio(otherFolio));

    struct Row {
        const char* meanwhile;
        std::function<void()> change;
    } rows[] = {
        {"another customer's order made active",
         [&] {
             store->orderBook().addOrder();
             store->orderBook().setActiveCustomerName("Bob Other");
             useLines({"Canvas 20x30", "Album", "Print 5x7"});
         }},
        {"another Folio opened", [&] { ASSERT_TRUE(store->openFolioPackage(otherFolio)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meanwhile);
        // Requests pile up over the passes; their count so far marks where this pass begins.
        const qsizetype earlier = server.requests().size();
        // Starts each pass from an empty folio, so the order or Folio brought in by the row before
        // does not carry over.
        store->newFolio();
        useLines({"Print 8x10"});
        store->orderBook().setActiveCustomerName("Ann Lee");
        store->orderBook().setActiveOrderNotes("Collect on Saturday");
        std::atomic<bool> release = false;
        const std::shared_ptr<void> releaseOnExit(nullptr, [&release](void*) { release = true; });
        CartItem added;
        added.title = "Framed image";
        added.price = 40;
        store->orderBook().addCartLineWithPicture(added, [&release, picture] {
            while (!release) QThread::yieldCurrentThread();
            return store::CartPictureFile{picture};
        });
        server.script({httpAnswer(200), httpAnswer(201)});
        view->exports().makeCRMOrderPDF();
        // The change below tests something only if the PDF is still waiting at this point, so the
        // test stops if it is not.
        ASSERT_TRUE(view->exports().pdfUnderWay());

        // The order of these two lines is the point of the test: the active order is replaced
        // first, and only then may the picture, and with it the PDF, be finished.
        row.change();
        release = true;
        ASSERT_TRUE(waitUntil([&] { return !view->state().sendingToCRM; }));
        EXPECT_EQ(view->state().exportMessage, "Sent to CRM — finalise it there next time you log in.");
        view->state().exportMessage.reset();

        QJsonObject record;
        // Skips the requests of earlier passes and picks out the order row, leaving the PDF upload
        // aside.
        for (const ReceivedRequest& request : server.requests().mid(earlier))
            if (request.target == "/rest/v1/incoming_orders") record = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(record["customer_name"].toString().toStdString(), "Ann Lee");
        EXPECT_EQ(record["notes"].toString().toStdString(), "Collect on Saturday");
        QStringList titles;
        for (const QJsonValue& item : record["items"].toArray()) titles << item.toObject()["title"].toString();
        EXPECT_EQ(titles.join(" | ").toStdString(), "Print 8x10 | Framed image");
        // The line from useLines at 10 plus the framed image at 40 gives 50.
        EXPECT_DOUBLE_EQ(record["totals"].toObject()["gross"].toDouble(), 50);
        EXPECT_TRUE(record["lightblue_xml"].toString().contains("Ann Lee"));
    }
}

TEST_F(CartExportsTest, anOrderTheCrmWouldRefuseIsToldAtTheClickAndKeptAsItIs) {
    useLines({"Print 8x10", "Canvas 20x30"});
    // One character over the limit of 1,000, the shortest name that is refused.
    const QString name = QString(1001, QLatin1Char('A'));
    store->orderBook().setActiveCustomerName(name);
    view->exports().makeCRMOrderPDF();
    // Read straight after the call with no waiting: the refusal is decided at the click, before a
    // PDF or a request is started.
    EXPECT_EQ(view->state().exportMessage,
              "Couldn't send to CRM: The customer's name is longer than the CRM takes "
              "(1,000 characters). Shorten it and send the order again.");
    EXPECT_FALSE(view->state().sendingToCRM);
    EXPECT_FALSE(view->exports().pdfUnderWay()) << "no PDF is drawn for an order that cannot go";
    // Gives a request that had been queued the chance to go out, so the empty list below means
    // that none was made.
    runPostedEvents();
    EXPECT_TRUE(server.requests().empty());
    // The name is neither shortened nor cleared and both lines stay, so the user can correct the
    // order and send it again.
    EXPECT_EQ(store->orderBook().activeOrder().customerName, name);
    EXPECT_EQ(store->orderBook().activeOrder().cart.size(), 2u);
    EXPECT_TRUE(view->exportRow()->exportButton()->isEnabled()) << "the Export menu is usable again";
}

}  // namespace
}  // namespace corvane::test
