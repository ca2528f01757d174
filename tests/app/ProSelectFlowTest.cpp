// The ProSelect album import as the user goes through it: panel, save prompt, new Folio, import and the
// result alert, on a small album the test writes; and the alert's texts for each outcome.
#include "ShellFixture.h"

#include "app/shell/ProSelectImportFlow.h"
#include "jobs/Job.h"
#include "make/documents/LightBlueXml.h"
#include "make/order/FolderTemplate.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/folio/Backups.h"
#include "store/photos/PhotoFixtures.h"
#include "store/proselect/AlbumFixtures.h"
#include "support/EventWaits.h"
#include "support/ReadingOrder.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
namespace importer = store::ProSelectImporter;

namespace {

// Drives app::importProSelectAlbum with scripted answers and then reads the store it filled. The
// chooser supplies the path that the open panel returns, and the prompter supplies and records the
// alerts, so both must be given their answers before the flow starts. The fixture writes album
// files below root(), hands the shell fixture's store to a FolioCommands, and waits for the result
// alert, because the import may finish after the call has returned. The last test needs none of
// this: it passes hand-made summaries and an error straight to app::proSelectResultPrompt.
class ProSelectFlowTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Made after the base set-up and given the fixture's own store, so that what the import
        // changes is what the assertions read.
        folio = std::make_unique<app::FolioCommands>(app::storeFolioOps(store()), gate);
        folio->setStore(&store());
    }
    void TearDown() override {
        // Released before the base tear-down. Left to the destructor, it would still hold its
        // pointer to the store while the base class takes its parts down.
        folio.reset();
        ShellTest::TearDown();
    }

    /// An album of two stored photos (one Yes, one favourite), a named customer and one ordered item.
    QString writeAlbum(const QString& name = QStringLiteral("Smith.PSA")) {
        test::AlbumFile album;
        album.config[QStringLiteral("AlbumRestoreUID")] = QStringLiteral("ALBUM-FLOW");
        // The folder list is empty, so the pictures can only come from the album itself. Group set
        // 1 on A.jpg is what the first test expects back as Yes; B.jpg carries the favourite mark
        // instead.
        album.strings[QStringLiteral("ImageList")] =
            test::imageList({}, {test::imageElement(QStringLiteral(R"(name="A.jpg")"),
                                                    QStringLiteral(R"(<group set="1"/><albumimage id="1"/>)")),
                                 test::imageElement(QStringLiteral(R"(name="B.jpg" Favourite="Yes")"),
                                                    QStringLiteral(R"(<albumimage id="2"/>)"))});
        album.strings[QStringLiteral("OrderList")] =
            QStringLiteral(R"(<order><client><firstName>Anna</firstName><lastName>Smith</lastName></client>)"
                           R"(<items><item name="Canvas"><Price price="45.00"/></item></items></order>)");
        // The keys 1 and 2 are the albumimage ids used in the image list above; change one and the
        // other has to follow.
        album.images = {{1, test::jpegBytes(60, 40)}, {2, test::jpegBytes(40, 60)}};
        const QString path = root() + QStringLiteral("/albums/") + name;
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only stand in a function
        // that returns void.
        EXPECT_TRUE(album.write(path));
        return path;
    }

    /// Runs the road and waits for its result alert.
    void runFlow() {
        // Counted before the start, so that a result alert left by an earlier run in the same test
        // cannot end the wait at once.
        const qsizetype before = prompter.asked().size();
        app::importProSelectAlbum(*folio, nullptr);
        // Only the newest prompt is looked at, so a save prompt does not end the wait. Both titles
        // do, which lets a failed import show up in the caller's text comparison instead of as a
        // timeout.
        const auto resultShown = [&] {
            if (prompter.asked().size() <= before) return false;
            const QString last = prompter.asked().last().message;
            return last == QStringLiteral("ProSelect album imported") ||
                   last == QStringLiteral("Couldn't import the album");
        };
        // A failure here leaves only this helper, and the test body goes on. That is why the
        // callers check the number of prompts before they index into them.
        ASSERT_TRUE(test::waitUntil(resultShown));
    }

    std::unique_ptr<app::FolioCommands> folio;
};

TEST_F(ProSelectFlowTest, AnAlbumBecomesANewFolioAndTheAlertSaysWhatCameAcross) {
    chooser.openAnswer({writeAlbum()});
    runFlow();
    ASSERT_EQ(chooser.openRequests().size(), 1);
    const platform::OpenRequest& panel = chooser.openRequests()[0];
    EXPECT_EQ(panel.message, QStringLiteral("Choose a ProSelect album (.psa) to import into a new Folio"));
    EXPECT_EQ(panel.acceptText, QStringLiteral("Import"));
    EXPECT_EQ(panel.extensions, QStringList{QStringLiteral("psa")});
    EXPECT_TRUE(panel.chooseFiles);
    EXPECT_FALSE(panel.chooseFolders || panel.multiple);

    // Nothing unsaved: no save prompt, only the result.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("ProSelect album imported"));
    // U+2068 and U+2069 are Unicode's directional isolates. They are part of the expected text,
    // around the customer's name only.
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("2 photos imported with their Yes / Maybe / No selections, favourites and crops.\n"
                             "Customer: \u2068Anna Smith\u2069.\n"
                             "1 order line added to the cart."));
    ASSERT_EQ(store().photoLibrary().items().size(), 2u);
    // The photos are expected in the order of the album's image list: A.jpg first, then B.jpg.
    EXPECT_EQ(store().photoLibrary().items()[0].decision, Decision::yes);
    EXPECT_TRUE(store().photoLibrary().items()[1].isFavorite);
    EXPECT_FALSE(store().currentFolioURL().has_value()) << "no file until it is saved";
}

TEST_F(ProSelectFlowTest, AlbumNamesArriveAsTheCharactersTheyStandFor) {
    // Escaped characters and control characters in the album's texts: a folder and a photo named with "&", a
    // customer with U+0001 and U+000B about her name, an item with "<" and ">".
    const QString shoot = root() + QStringLiteral("/Smith & Co");
    QDir().mkpath(shoot);
    // This album stores no pictures of its own, so the photo has to be found on disk. That works
    // only if "&amp;" in both the folder and the file name is turned back into "&".
    test::writeGradientJpeg(shoot + QStringLiteral("/Tom & Jerry.jpg"), {90, 60});
    test::AlbumFile album;
    album.config[QStringLiteral("AlbumRestoreUID")] = QStringLiteral("ALBUM-NAMES");
    // The copy is needed because replace changes the string in place, while shoot is used again
    // below with its plain "&". The number 1 ties the folder to the photo's sourceFoldIndex, and
    // the text before "##" is absent from the path expected later.
    album.strings[QStringLiteral("ImageList")] =
        test::imageList({test::folderElement(1, QStringLiteral("Macintosh HD##") +
                                                    QString(shoot).replace(u'&', QStringLiteral("&amp;")))},
                        {test::imageElement(QStringLiteral(R"(name="Tom &amp; Jerry.jpg" sourceFoldIndex="1")"))});
    album.strings[QStringLiteral("OrderList")] = QStringLiteral(
        "<order><client><firstName>Waffle\u0001</firstName><lastName>&amp; S&#246;hne&#11;</lastName>"
        "</client><items><item name=\"Wall &lt;Trio&gt;\" template=\"1\"><Price price=\"99\"/>"
        "</item></items></order>");
    // Template ID 1 matches the item's template attribute. Through it the cart line gets its
    // detail text and its link to the photo.
    album.strings[QStringLiteral("UsedTemplateList")] =
        QStringLiteral(R"(<template ID="1"><image name="Tom &amp; Jerry.jpg"/></template>)");
    const QString path = root() + QStringLiteral("/albums/Names.psa");
    ASSERT_TRUE(album.write(path));
    chooser.openAnswer({path});
    runFlow();

    // The two bytes are "ö" in UTF-8, which the album spells &#246;. The escape ends before "hne"
    // because h is not a hexadecimal digit.
    const QString customer = QString::fromUtf8("Waffle & S\xc3\xb6hne");
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("1 photo imported with their Yes / Maybe / No selections, favourites and crops.\n"
                             "Customer: \u2068") +
                  customer + QStringLiteral("\u2069.\n1 order line added to the cart."));
    ASSERT_EQ(store().photoLibrary().items().size(), 1u);
    const ImageItem& photo = store().photoLibrary().items()[0];
    EXPECT_EQ(photo.originalPath, shoot + QStringLiteral("/Tom & Jerry.jpg")) << "found in its own folder";
    const CustomerOrder& order = store().orderBook().activeOrder();
    EXPECT_EQ(order.customerName, customer);
    ASSERT_EQ(order.cart.size(), 1u);
    EXPECT_EQ(order.cart[0].title, QStringLiteral("Wall <Trio>"));
    EXPECT_EQ(order.cart[0].detail, QStringLiteral("Tom & Jerry.jpg"));
    // The cart line refers to the photo by the id it has in the library, not just by its name.
    EXPECT_EQ(order.cart[0].imageIDs, std::vector<QUuid>{photo.id});

    // Named after the customer as she is called; the Light Blue file escapes each text once.
    const QDateTime when(QDate(2024, 5, 6), QTime(10, 0));
    EXPECT_EQ(make::resolveFolderName(QStringLiteral("{customer}"), order.customerName, {}, when), customer);
    EXPECT_EQ(store::folio::backupFileName(order.customerName, when),
              customer + QStringLiteral(" 2024-05-06 10-00-00.cvf"));
    const QString xml = make::MakeRunner::writeLightBlueXML(order.cart, store().catalogue().settings(),
                                                            order.customerName, {}, {}, 99, 0, {}, when);
    // Each text must be escaped exactly once: "<" becomes "&lt;". A second pass would give
    // "&amp;lt;", and "&" would become "&amp;amp;", which the last check rules out.
    EXPECT_TRUE(xml.contains(QStringLiteral("Wall &lt;Trio&gt;"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QString::fromUtf8("&amp; S\xc3\xb6hne"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("&amp;amp;")) || xml.contains(QStringLiteral("&amp;lt;")));
}

TEST_F(ProSelectFlowTest, CancellingTheSavePromptLeavesTheFolioAsItWas) {
    addUnsavedPhoto();
    chooser.openAnswer({writeAlbum()});
    prompter.answer(QStringLiteral("Cancel"));
    // Called directly and not through runFlow, since no result alert follows a cancel and the wait
    // would run out.
    app::importProSelectAlbum(*folio, nullptr);
    ASSERT_EQ(prompter.asked().size(), 1);
    // Nothing was started behind the answer: no job runs and nothing is queued.
    ASSERT_TRUE(jobs::Job::waitForAll(test::kPatienceMs));
    // Finished jobs may still have left events for this thread. Delivering them first gives the
    // second count its meaning: a late alert would appear in it.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Save the current Folio?"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("You have unsaved photo and cart work. Save it before importing a ProSelect album?"));
    ASSERT_EQ(store().photoLibrary().items().size(), 1u);
    // The photo from before, in lower case; the album's own would be A.jpg and B.jpg.
    EXPECT_EQ(store().photoLibrary().items()[0].filename, QStringLiteral("a.jpg"));
}

TEST_F(ProSelectFlowTest, APanelDismissedChangesNothing) {
    addUnsavedPhoto();
    // The chooser has been given no answer, which stands for a dismissed panel. Despite the
    // unsaved photo no save prompt appears, because the panel comes first.
    app::importProSelectAlbum(*folio, nullptr);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(store().photoLibrary().items().size(), 1u);
}

TEST_F(ProSelectFlowTest, AnUnreadableFileLeavesAnEmptyNewFolioBehindTheError) {
    const QString notAnAlbum = root() + QStringLiteral("/albums/notes.psa");
    test::IsolatedTest::writeFile(notAnAlbum, "just some text, not a database");
    // Text that is no database, and a file gone between the panel and the import.
    for (const QString& path : {notAnAlbum, root() + QStringLiteral("/albums/gone.psa")}) {
        SCOPED_TRACE(path.toStdString());
        // Both rounds share one store, and the first leaves it empty, so each round needs its own
        // unsaved photo to bring up the save prompt.
        addUnsavedPhoto();
        chooser.openAnswer({path});
        prompter.answer(QStringLiteral("Don't Save"));
        const qsizetype before = prompter.asked().size();
        runFlow();
        // Two more prompts per round, the save prompt and the error. The record is not cleared
        // between rounds, so the second goes from 2 to 4.
        ASSERT_EQ(prompter.asked().size(), before + 2);
        EXPECT_EQ(prompter.asked().last().message, QStringLiteral("Couldn't import the album"));
        EXPECT_EQ(prompter.asked().last().informativeText,
                  QStringLiteral("This doesn't look like a ProSelect album (.psa)."));
        // The unsaved photo is gone although the import failed: after "Don't Save" the new Folio
        // takes the old one's place before the album proves unreadable.
        EXPECT_TRUE(store().photoLibrary().items().empty());
    }
}

TEST(ProSelectResultTest, SummaryLinesFollowTheCounts) {
    // An empty customer or a count of zero order lines drops that line altogether, and the nouns
    // follow the number: 1 photo, 12 photos.
    const struct {
        std::int64_t photos;
        const char* customer;
        std::int64_t lines;
        const char* text;
    } rows[] = {
        {1, "", 0, "1 photo imported with their Yes / Maybe / No selections, favourites and crops."},
        {12, "Anna Smith", 3,
         "12 photos imported with their Yes / Maybe / No selections, favourites and crops.\n"
         "Customer: \u2068Anna Smith\u2069.\n3 order lines added to the cart."},
        // A name that turns what follows it around stays within its own part of the sentence.
        {1, "Eve Smith \u202Eevil.xml", 1,
         "1 photo imported with their Yes / Maybe / No selections, favourites and crops.\n"
         "Customer: \u2068Eve Smith \u202Eevil.xml\u2069.\n1 order line added to the cart."},
        {2, "", 1,
         "2 photos imported with their Yes / Maybe / No selections, favourites and crops.\n"
         "1 order line added to the cart."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const platform::Prompt prompt =
            app::proSelectResultPrompt(importer::Summary{row.photos, QString::fromUtf8(row.customer), row.lines, {}});
        EXPECT_EQ(prompt.message, QStringLiteral("ProSelect album imported"));
        EXPECT_EQ(prompt.informativeText, QString::fromUtf8(row.text));
        // Checks the order in which the words are displayed, not stored. In the row with U+202E, a
        // right-to-left override, the words after the name would be turned round if the isolate
        // did not contain it.
        if (row.lines > 0) {
            EXPECT_TRUE(test::readsInOrder(prompt.informativeText,
                                           {QStringLiteral("imported"), QStringLiteral("order"), QStringLiteral("line"),
                                            QStringLiteral("added"), QStringLiteral("cart.")}));
        }
        EXPECT_EQ(prompt.effectiveButtons().size(), 1) << "the single default button";
    }
    // Photos the album lists but that did not come across are named with their reasons, after the counts.
    importer::Summary leftOut{14, QStringLiteral("Anna Smith"), 1, {}};
    // The reasons are listed in the order given, each file name in its own isolate.
    leftOut.photosLeftOut = {{QStringLiteral(".."), QStringLiteral("not a plain file name")},
                             {QStringLiteral("x/y.jpg"), QStringLiteral("not a plain file name")}};
    EXPECT_EQ(app::proSelectResultPrompt(leftOut).informativeText,
              QStringLiteral("14 photos imported with their Yes / Maybe / No selections, favourites and crops.\n"
                             "Customer: \u2068Anna Smith\u2069.\n1 order line added to the cart.\n"
                             "2 photos were left out:\n"
                             "\u2068..\u2069: not a plain file name\n"
                             "\u2068x/y.jpg\u2069: not a plain file name"));
    // Keeps only the first entry, "..", to reach the singular wording.
    leftOut.photosLeftOut.resize(1);
    EXPECT_TRUE(app::proSelectResultPrompt(leftOut).informativeText.endsWith(
        QStringLiteral("\n1 photo was left out:\n\u2068..\u2069: not a plain file name")));

    // The error side of the result: its own text becomes the alert's informative text unchanged.
    const platform::Prompt failed =
        app::proSelectResultPrompt(std::unexpected(importer::ImportError::fileSystem(QStringLiteral("Disk full"))));
    EXPECT_EQ(failed.message, QStringLiteral("Couldn't import the album"));
    EXPECT_EQ(failed.informativeText, QStringLiteral("Disk full"));
}

}  // namespace
