// The Make screen's "Export files" tab on a real store and real folders: the cards follow the store, the
// source is located and checked by file name, the destination and template are edited, and a make run
// copies byte for byte, writes the order PDF and the Folio copy, and reports through the "Make" alert.

#include "GoldenImage.h"
#include "make/FilesTab.h"
#include "ui/ShortenedCheckBox.h"
#include "make/FilesTabPanels.h"
#include "make/MakeControls.h"
#include "make/MakeView.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/OrderFolderMark.h"
#include "support/ManualClock.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "ui/Button.h"
#include "ui/Theme.h"
#include "ui/Tokens.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace corvane::test {
namespace {

using namespace corvane::make;
namespace MR = corvane::make::MakeRunner;

/// How many pixels of `image` are close to `colour` (antialiased text and symbols included).
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                60)
                ++count;
        }
    return count;
}

class FilesTabScreen : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + "/prefs.ini");
        m_prefs->setValue("vmv.didSeedStarterContent", true);
        m_store = std::make_unique<store::FolioDocument>(quietStoreHooks(*m_prefs));
        m_shoot = root() + "/shoot";
        m_orders = root() + "/orders";
        QDir().mkpath(m_orders);
    }
    void TearDown() override {
        m_store.reset();
        m_prefs.reset();
        IsolatedTest::TearDown();
    }

    ImageItem photo(const QString& name, Decision decision, bool favourite = false) {
        return photoIn(m_shoot, name, decision, name.toUtf8().repeated(500), favourite);
    }
    /// A photo whose original, holding `bytes`, lies in `folder`.
    static ImageItem photoIn(const QString& folder, const QString& name, Decision decision, const QByteArray& bytes,
                             bool favourite = false) {
        ImageItem p;
        p.filename = name;
        p.originalPath = folder + "/" + name;
        p.decision = decision;
        p.isFavorite = favourite;
        writeFile(p.originalPath, bytes);
        // Its display copy, which a Folio copy carries.
        p.displayPath =
            platform::DataFolders::cacheFolder() + "/" + p.id.toString(QUuid::WithoutBraces) + "_display.jpg";
        writeFile(p.displayPath, "display copy of " + name.toUtf8());
        return p;
    }
    /// Puts `items` into the Folio, the photos `ordered` in one cart line of the active customer "Ann Lee".
    void useShoot(const std::vector<ImageItem>& items, std::vector<QUuid> ordered) {
        m_store->photoLibrary().setItems(items);
        CustomerOrder order = m_store->orderBook().activeOrder();
        order.customerName = "Ann Lee";
        CartItem line;
        line.title = "Print 8x10";
        line.price = 25;
        line.imageIDs = std::move(ordered);
        order.cart = {line};
        m_store->orderBook().setOrders({order});
        m_store->orderBook().setActiveOrderID(order.id);
    }
    /// Puts `items` into the Folio, all of them ordered.
    void orderAll(const std::vector<ImageItem>& items) {
        std::vector<QUuid> ids;
        for (const ImageItem& item : items) ids.push_back(item.id);
        useShoot(items, std::move(ids));
    }

    /// Three photos, two of them ordered by the active customer "Ann Lee".
    void orderedShoot() {
        std::vector<ImageItem> items{photo("a.jpg", Decision::yes, true), photo("b.jpg", Decision::maybe),
                                     photo("c.jpg", Decision::yes)};
        useShoot(items, {items[0].id, items[2].id});
    }

    std::unique_ptr<MakeView> screen() {
        ui::applyTheme(*qApp);
        VideoExportPanel::Hooks hooks;
        hooks.reveal = [this](const QString& path) { m_revealed << path; };
        auto view = std::make_unique<MakeView>(
            m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), *m_store,
            platform::Prompter::instance(), std::vector<MakeTab>{MakeTab::files, MakeTab::slideshow}, std::move(hooks));
        view->resize(900, 1400);
        return view;
    }

    /// Order folders go into `m_orders`; with `documents`, each with its order PDF and Folio copy.
    void makeIntoOrdersFolder(bool documents) {
        m_store->catalogue().editSettings([&](AppSettings& s) {
            s.makeDestSameAsSource = false;
            s.makeDestinationPath = m_orders;
            s.makeIncludeOrderPDF = documents;
            s.makeIncludeFolio = documents;
        });
    }
    /// Presses the Make button's action and lets the run end, its alert included.
    static void makeNow(FilesTab* tab) {
        tab->startMake();
        tab->run().waitForDone();
        QApplication::processEvents();
    }

    /// The "Make" alerts shown so far.
    QStringList alerts() const {
        QStringList texts;
        for (const platform::Prompt& prompt : m_prompter.asked()) texts << prompt.informativeText;
        return texts;
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::FolioDocument> m_store;
    platform::ScriptedPrompter m_prompter;
    platform::ScriptedFileChooser m_chooser;
    QString m_shoot, m_orders;
    QStringList m_revealed;
};

TEST_F(FilesTabScreen, startsOnExportFilesAndFollowsTheStore) {
    auto view = screen();
    view->show();
    FilesTab* tab = view->filesTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(view->makeTab(), MakeTab::files);
    // No photos: every subfolder option is disabled with its help text; the three includes stay enabled.
    EXPECT_FALSE(tab->copyPanel()->subfolderBox("yes")->isEnabled());
    EXPECT_EQ(tab->copyPanel()->subfolderBox("favourite")->toolTip(), "No images in this category");
    EXPECT_TRUE(tab->copyPanel()->copyOrderedBox()->isEnabled());
    // No photo, so no source folder: the order folder, inside it, has no place yet.
    EXPECT_EQ(tab->actionRow()->statusText(), "Choose a destination folder.");

    orderedShoot();
    QApplication::processEvents();
    EXPECT_EQ(tab->sourcePanel()->badgeText(), "All 2 ordered images found here");
    EXPECT_EQ(tab->copyPanel()->subfolderBox("yes")->toolTip(), "2 images");
    EXPECT_EQ(tab->actionRow()->statusText(), "Ready to create this folder");

    // Ticking a subfolder goes into the settings once, and marks the globals changed.
    tab->copyPanel()->subfolderBox("maybe")->click();
    tab->copyPanel()->subfolderBox("maybe")->click();
    tab->copyPanel()->subfolderBox("maybe")->click();
    EXPECT_EQ(m_store->catalogue().settings().makeSubfolders, std::vector<QString>{"maybe"});
    EXPECT_TRUE(m_store->catalogue().globalsDirty());

    // A tab switch keeps the located folder and the options.
    const QString moved = root() + "/moved";
    QDir().rename(m_shoot, moved);
    QApplication::processEvents();
    tab->refresh();
    EXPECT_EQ(tab->sourcePanel()->badgeText(), "");
    m_chooser.openAnswer({root()});  // lacks the photos: refused, nothing changes
    tab->chooseSourceFolder();
    QApplication::processEvents();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts()[0].startsWith("That folder doesn't match this order — only 0 of 2"));
    EXPECT_EQ(tab->locatedSource(), std::nullopt);
    m_chooser.openAnswer({moved});
    tab->chooseSourceFolder();
    view->setMakeTab(MakeTab::slideshow);
    view->setMakeTab(MakeTab::files);
    EXPECT_EQ(tab->locatedSource(), moved);
    EXPECT_EQ(tab->sourcePanel()->badgeText(), "All 2 ordered images found here");
}

TEST_F(FilesTabScreen, aTabPillFadesItsCardsInOver150Milliseconds) {
    ManualClock clock;
    auto view = screen();
    view->show();
    QWidget* slideshow = view->page(MakeTab::slideshow);
    ASSERT_TRUE(slideshow);
    const auto opacity = [](QWidget* page) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
        return effect && effect->isEnabled() ? effect->opacity() : 1.0;
    };
    QTest::mouseClick(view->tabPill(MakeTab::slideshow), Qt::LeftButton);
    EXPECT_EQ(view->makeTab(), MakeTab::slideshow);
    EXPECT_DOUBLE_EQ(opacity(slideshow), 0);
    clock.advance(75);
    EXPECT_NEAR(opacity(slideshow), 0.5, 0.01);
    // Another pill before the fade ends: the first page stops and stays hidden under the new one.
    QTest::mouseClick(view->tabPill(MakeTab::files), Qt::LeftButton);
    clock.advance(200);
    EXPECT_FALSE(slideshow->isVisible());
    EXPECT_TRUE(view->page(MakeTab::files)->isVisible());
    EXPECT_DOUBLE_EQ(opacity(view->page(MakeTab::files)), 1);
}

TEST_F(FilesTabScreen, makesTheOrderFolderWithItsExtrasAndReportsIt) {
    orderedShoot();
    m_store->catalogue().editSettings([&](AppSettings& s) {
        s.makeDestSameAsSource = false;
        s.makeSubfolders = {"yes", "favourite"};
        s.makeIncludeOrderPDF = true;
        s.makeIncludeFolio = true;
    });
    auto view = screen();
    view->show();
    FilesTab* tab = view->filesTab();
    EXPECT_EQ(tab->actionRow()->statusText(), "Choose a destination folder.");
    m_chooser.openAnswer({m_orders});
    tab->chooseDestination();
    QApplication::processEvents();
    EXPECT_EQ(m_store->catalogue().settings().makeDestinationPath, m_orders);

    // The template is typed into its field; a customer name never leaves the destination.
    QLineEdit* field = tab->destinationPanel()->templateField();
    field->selectAll();
    QTest::keyClicks(field, "{customer}/{label}");
    EXPECT_EQ(m_store->catalogue().settings().makeFolderTemplate, "{customer}/{label}");
    QApplication::processEvents();
    ASSERT_TRUE(tab->destinationPanel()->previewBox()->isVisible());
    EXPECT_EQ(tab->actionRow()->statusText(), "Ready to create this folder");

    tab->startMake();
    EXPECT_TRUE(tab->run().isRunning());
    EXPECT_FALSE(tab->actionRow()->makeButton()->isEnabled());
    tab->run().waitForDone();
    QApplication::processEvents();
    EXPECT_FALSE(tab->run().isRunning());

    const QString folder = m_orders + "/Ann Lee Order";
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{".corvane-order", "Ann Lee Order.cvf", "Ann Lee Order.pdf", "a.jpg", "c.jpg"}));
    EXPECT_EQ(QDir(folder + "/Yes").entryList(QDir::Files | QDir::Hidden), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(QDir(folder + "/Favourites").entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
    for (const char* name : {"a.jpg", "c.jpg"})
        EXPECT_EQ(readFile(folder + "/" + name), readFile(m_shoot + "/" + name));
    EXPECT_EQ(m_store->currentFolioURL(), folder + "/Ann Lee Order.cvf");
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0],
              "Copied 5 files to:\n" + platform::isolated(folder) +
                  "\n\nAlso saved: order PDF, Folio\n\nThe open Folio is now “\u2068Ann Lee Order.cvf\u2069” in this "
                  "order folder; saving writes to it from now on.");
    EXPECT_EQ(m_revealed, QStringList{folder});
}

TEST_F(FilesTabScreen, theAlertNamesTheFolioCopyThatIsNowTheOpenFolio) {
    orderedShoot();
    makeIntoOrdersFolder(false);
    const QString own = root() + "/Ann Lee.cvf";
    const QString folder = m_orders + "/Ann Lee Order";
    const struct {
        bool includeFolio;
        QString alert;
        QString openFolio;
    } rows[] = {
        {false, "Copied 2 files to:\n" + platform::isolated(folder), own},
        {true,
         "Copied 2 files to:\n" + platform::isolated(folder) +
             "\n\nAlso saved: Folio\n\nThe open Folio is now “\u2068Ann Lee Order.cvf\u2069” in this order folder; "
             "saving "
             "writes to it from now on.",
         folder + "/Ann Lee Order.cvf"},
    };
    auto view = screen();
    view->show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.includeFolio);
        ASSERT_TRUE(m_store->saveFolio(own));
        m_store->catalogue().editSettings([&](AppSettings& s) { s.makeIncludeFolio = row.includeFolio; });
        QApplication::processEvents();
        const qsizetype before = alerts().size();
        makeNow(view->filesTab());
        ASSERT_EQ(alerts().size(), before + 1);
        EXPECT_EQ(alerts().back(), row.alert);
        EXPECT_EQ(m_store->currentFolioURL(), row.openFolio);
    }
}

TEST_F(FilesTabScreen, withNothingOrderedNoBadgeWarnsAndNoRunIsOffered) {
    const QString gone = "The original files aren't where they were imported from.";
    const struct {
        const char* state;
        std::function<void()> make;
        QString note, badge, status;
    } rows[] = {
        {"a new Folio without photos", [] {}, gone, "", "Choose a destination folder."},
        {"photos and an empty cart", [&] { useShoot({photo("a.jpg", Decision::yes)}, {}); }, "", "",
         "Verify the source folder first."},
        {"a cart naming no photo of the Folio",
         [&] { useShoot({photo("a.jpg", Decision::yes)}, {QUuid::createUuid()}); }, "", "",
         "Verify the source folder first."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        m_store->newFolio();
        row.make();
        auto view = screen();
        view->show();
        QApplication::processEvents();
        FilesTab* tab = view->filesTab();
        EXPECT_EQ(tab->sourcePanel()->noteText(), row.note);
        EXPECT_EQ(tab->sourcePanel()->locateButton()->isVisible(), !row.note.isEmpty());
        EXPECT_EQ(tab->sourcePanel()->badgeText(), row.badge);
        // Nothing ordered is nothing missing: no warning, in words or in colour.
        EXPECT_FALSE(tab->sourcePanel()->badge()->isVisible());
        EXPECT_EQ(tab->actionRow()->statusText(), row.status);
        EXPECT_FALSE(tab->actionRow()->makeButton()->isEnabled());
    }
    // Once a photo is ordered, the card and the row speak of folders again.
    const ImageItem ordered = photo("a.jpg", Decision::yes);
    useShoot({ordered}, {ordered.id});
    auto view = screen();
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(view->filesTab()->sourcePanel()->noteText(), "");
    EXPECT_EQ(view->filesTab()->sourcePanel()->badgeText(), "All 1 ordered image found here");
    EXPECT_TRUE(view->filesTab()->sourcePanel()->badge()->isVisible());
    ASSERT_TRUE(QFile::remove(m_shoot + "/a.jpg"));
    view->filesTab()->refresh();
    EXPECT_EQ(view->filesTab()->sourcePanel()->noteText(), "The original files aren't where they were imported from.");
    EXPECT_TRUE(view->filesTab()->sourcePanel()->locateButton()->isVisible());
}

TEST_F(FilesTabScreen, anOrderFolderMadeInsideTheShootIsNotImportedWithIt) {
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0006.jpg"}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(name[7] * 20 % 256, 90, 140));
        ASSERT_TRUE(QDir().mkpath(m_shoot));
        ASSERT_TRUE(image.save(m_shoot + "/" + name, "JPG"));
    }
    const auto importNow = [&](const QString& chosen) {
        m_store->photoLibrary().importPhotos({chosen});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_store->photoLibrary().isImportRunning(); }, 60000));
        return m_store->photoLibrary().items().size();
    };
    ASSERT_EQ(importNow(m_shoot), 3u);
    const std::vector<ImageItem> shot = m_store->photoLibrary().items();
    useShoot(shot, {shot[0].id, shot[2].id});
    auto view = screen();
    view->show();
    QApplication::processEvents();
    // The default destination: the order folder goes inside the shoot's folder.
    ASSERT_TRUE(m_store->catalogue().settings().makeDestSameAsSource);
    makeNow(view->filesTab());
    const QString folder = m_shoot + "/Ann Lee Order";
    ASSERT_EQ(QDir(folder).entryList({"*.jpg"}, QDir::Files), (QStringList{"IMG_0001.jpg", "IMG_0006.jpg"}));

    // The shoot again: its three photos are all in the Folio already; the order folder's copies are not new.
    const qsizetype alertsBefore = alerts().size();
    EXPECT_EQ(importNow(m_shoot), 3u);
    ASSERT_EQ(alerts().size(), alertsBefore + 1);
    EXPECT_EQ(alerts().back(),
              "All 3 chosen photos are already in this Folio. To re-import a changed photo, remove it from the Folio "
              "first.");

    // The order folder chosen itself gives its photos.
    EXPECT_EQ(importNow(folder), 5u);

    // Made again, the order folder keeps its mark and is still left out of the shoot.
    makeNow(view->filesTab());
    EXPECT_TRUE(hasOrderFolderMark(folder));
    EXPECT_EQ(importNow(m_shoot), 5u);
    EXPECT_TRUE(alerts().back().startsWith("All 3 chosen photos are already in this Folio."));
}

TEST_F(FilesTabScreen, Gallery) {
    orderedShoot();
    // One ordered original gone from the shoot, and a photo whose name tries to leave it.
    std::vector<ImageItem> items = m_store->photoLibrary().items();
    ImageItem hostile = photo("d.jpg", Decision::yes);
    hostile.filename = "../escape.jpg";
    items.push_back(hostile);
    m_store->photoLibrary().setItems(items);
    m_store->catalogue().editSettings([&](AppSettings& s) {
        s.makeDestSameAsSource = false;
        s.makeDestinationPath = m_orders;
        s.makeFolderTemplate = "{date:EEEE d MMMM} {customer} {label}";
        s.makeSubfolders = {"yes", "favourite"};
        s.makeIncludeOrderPDF = true;
    });
    auto view = screen();
    view->resize(900, 1480);
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(corvane::test::galleryPath("make-files-before.png")));
    view->filesTab()->startMake();
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(corvane::test::galleryPath("make-files-during.png")));
    view->filesTab()->run().waitForDone();
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(corvane::test::galleryPath("make-files-after.png")));
    ASSERT_EQ(alerts().size(), 1);
    QFile note(corvane::test::galleryPath("make-files-alert.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(alerts()[0].toUtf8());
}

TEST_F(FilesTabScreen, theLocatedFolderBelongsToTheOpenFolio) {
    // Two shoots whose camera gave the same file names, each original holding its own shoot's bytes.
    const QString shootA = root() + "/A", shootB = root() + "/B";
    const auto shoot = [](const QString& folder, const QByteArray& mark) {
        std::vector<ImageItem> items;
        for (const char* name : {"IMG_1234.jpg", "IMG_1235.jpg"})
            items.push_back(photoIn(folder, name, Decision::yes, mark.repeated(300) + name));
        return items;
    };
    const QString otherFolio = root() + "/other.cvf";
    ASSERT_TRUE(m_store->saveFolio(otherFolio));
    auto view = screen();
    view->show();
    FilesTab* tab = view->filesTab();

    // Each way another Folio comes: made new, opened from its file, or photos into a Folio that had none.
    const struct {
        const char* how;
        std::function<void()> change;
    } rows[] = {
        {"new Folio", [&] { m_store->newFolio(); }},
        {"opened Folio", [&] { ASSERT_TRUE(m_store->openFolioPackage(otherFolio)); }},
        {"new viewing", [&] { m_store->photoLibrary().setItems({}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        orderAll(shoot(shootA, "A"));
        QApplication::processEvents();
        m_chooser.openAnswer({shootA});
        tab->chooseSourceFolder();
        ASSERT_EQ(tab->locatedSource(), shootA);
        row.change();
        orderAll(shoot(shootB, "B"));
        QApplication::processEvents();
        EXPECT_EQ(tab->locatedSource(), std::nullopt);
        EXPECT_EQ(sourceFolder({m_store->photoLibrary().items(),
                                m_store->orderBook().orderedImageIDs(),
                                {},
                                m_store->catalogue().settings(),
                                {},
                                tab->locatedSource()}),
                  shootB);
        EXPECT_EQ(tab->sourcePanel()->badgeText(), "All 2 ordered images found here");
    }

    // The order folder is made inside the second shoot's folder, from its photos.
    makeNow(tab);
    const QString folder = shootB + "/Ann Lee Order";
    for (const char* name : {"IMG_1234.jpg", "IMG_1235.jpg"})
        EXPECT_EQ(readFile(folder + "/" + name), readFile(shootB + "/" + name)) << name;
    EXPECT_FALSE(QFileInfo::exists(shootA + "/Ann Lee Order"));
}

TEST_F(FilesTabScreen, theSourceBadgeAndTagOptionsShowTheirStateNow) {
    TagDef tag{QUuid::createUuid(), "Kids", {}, QStringLiteral("#FF0000")};
    m_store->catalogue().editSettings([&](AppSettings& s) { s.tags = {tag}; });
    orderedShoot();
    auto view = screen();
    view->show();
    QApplication::processEvents();
    SourceStatusPanel* source = view->filesTab()->sourcePanel();
    ASSERT_EQ(source->badgeText(), "All 2 ordered images found here");
    EXPECT_GT(pixelsNear(source->badge()->grab().toImage(), ui::colors::green()), 0);

    // An ordered original goes: the badge turns orange, text and symbol alike.
    ASSERT_TRUE(QFile::remove(m_shoot + "/c.jpg"));
    view->filesTab()->refresh();
    ASSERT_EQ(source->badgeText(), "Mismatch — 1 of 2 ordered images found");
    const QImage mismatch = source->badge()->grab().toImage();
    EXPECT_EQ(pixelsNear(mismatch, ui::colors::green()), 0);
    EXPECT_GT(pixelsNear(mismatch, ui::colors::orange()), 0);

    // A tag renamed and recoloured: its option shows the new name and dot, and stays ticked.
    const QString key = MakeRunner::tagSubfolderKey(tag.id);
    view->filesTab()->copyPanel()->subfolderBox(key)->setEnabled(true);
    m_store->catalogue().editSettings([&](AppSettings& s) { s.makeSubfolders = {key}; });
    m_store->catalogue().editSettings([&](AppSettings& s) {
        s.tags[0].name = "Children";
        s.tags[0].colorHex = QStringLiteral("#0000FF");
    });
    QApplication::processEvents();
    QCheckBox* box = view->filesTab()->copyPanel()->subfolderBox(key);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Children");
    EXPECT_TRUE(box->isChecked());
    const QImage dot = box->icon().pixmap(QSize(7, 7), 2.0).toImage();
    EXPECT_GT(pixelsNear(dot, QColor(0, 0, 255)), 0);
    EXPECT_EQ(pixelsNear(dot, QColor(255, 0, 0)), 0);
}

// A tag's name longer than its column is shortened at its end, never cut at the column's edge in the middle of a
// letter; a name that fits is shown whole, and a column wide enough shows the long one whole again.
TEST_F(FilesTabScreen, aTagNameLongerThanItsColumnIsShortenedAtItsEnd) {
    // A studio's tags, more than the columns of the card hold side by side at their whole widths.
    const QString longName = QStringLiteral("Grandparents' wall collection");
    TagDef kids{QUuid::createUuid(), "Kids", {}, QStringLiteral("#FF0000")};
    TagDef wall{QUuid::createUuid(), longName, {}, QStringLiteral("#00FF00")};
    m_store->catalogue().editSettings([&](AppSettings& s) {
        s.tags = {kids, wall};
        for (const char* name : {"Canvas gallery wrap candidates", "Mum's favourites for the album", "Black and white",
                                 "Hallway triptych"})
            s.tags.push_back(TagDef{QUuid::createUuid(), QString::fromUtf8(name), {}, {}});
    });
    orderedShoot();
    auto view = screen();
    view->resize(800, 1400);  // the page of the smallest window
    view->show();
    QApplication::processEvents();
    for (const QScrollArea* page : view->findChildren<QScrollArea*>())
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the page never scrolls sideways for a long name";
    QCheckBox* shortOne = view->filesTab()->copyPanel()->subfolderBox(MakeRunner::tagSubfolderKey(kids.id));
    QCheckBox* longOne = view->filesTab()->copyPanel()->subfolderBox(MakeRunner::tagSubfolderKey(wall.id));
    ASSERT_TRUE(shortOne && longOne);
    const auto shown = [](QCheckBox* box) { return static_cast<ui::ShortenedCheckBox*>(box)->shownText(); };
    EXPECT_EQ(shown(shortOne), "Kids");
    const QString cut = shown(longOne);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…")) && longName.startsWith(cut.chopped(1))) << cut.toStdString();
    EXPECT_EQ(longOne->text(), longName) << "the option keeps the tag's whole name";

    longOne->resize(longOne->sizeHint());
    EXPECT_EQ(shown(longOne), longName) << "whole where there is room";
}

TEST_F(FilesTabScreen, aFinishedMakeInformsAndOneThatMissedFilesWarns) {
    orderedShoot();
    makeIntoOrdersFolder(false);
    auto view = screen();
    view->show();
    makeNow(view->filesTab());
    // The "Maybe" photo is not ordered: its original may go, and the run then misses it.
    m_store->catalogue().editSettings([&](AppSettings& s) { s.makeSubfolders = {"maybe"}; });
    ASSERT_TRUE(QFile::remove(m_shoot + "/b.jpg"));
    QApplication::processEvents();
    makeNow(view->filesTab());

    const QList<platform::Prompt>& asked = m_prompter.asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].informativeText.startsWith("Copied 2 files to:"));
    EXPECT_EQ(asked[0].style, platform::PromptStyle::Informational);
    EXPECT_TRUE(asked[1].informativeText.endsWith("1 file(s) were not found in the source folder."));
    EXPECT_EQ(asked[1].style, platform::PromptStyle::Warning);
    MR::Result cancelled;
    cancelled.cancelled = true;
    EXPECT_FALSE(finishedWithTrouble(cancelled));
}

TEST_F(FilesTabScreen, linksPlantedInTheOrderFolderAreRefusedAndNothingLeavesIt) {
    orderedShoot();
    makeIntoOrdersFolder(true);
    const QString outside = root() + "/elsewhere";
    writeFile(outside + "/victim.pdf", "another studio's PDF");
    writeFile(outside + "/victim.cvf", "another studio's Folio");
    const QString folder = m_orders + "/Ann Lee Order";
    auto view = screen();
    view->show();
    const auto outsideUntouched = [&] {
        EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden), (QStringList{"victim.cvf", "victim.pdf"}));
        EXPECT_EQ(readFile(outside + "/victim.pdf"), "another studio's PDF");
        EXPECT_EQ(readFile(outside + "/victim.cvf"), "another studio's Folio");
    };

    // The order folder's name is taken by a link to another folder: refused before anything is written.
    ASSERT_TRUE(QFile::link(outside, folder));
    makeNow(view->filesTab());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0], "Couldn't complete: The folder “" + platform::isolated(folder) +
                               "” is a link to another place, so the order was not made there. Remove the link, or "
                               "change the folder name.");
    EXPECT_EQ(m_prompter.asked()[0].style, platform::PromptStyle::Warning);
    outsideUntouched();

    // A real order folder whose order PDF and Folio copy names are links: the photos are copied, the two
    // documents refused and said so, and the open Folio's file stays where it was.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(outside + "/victim.pdf", folder + "/Ann Lee Order.pdf"));
    ASSERT_TRUE(QFile::link(outside + "/victim.cvf", folder + "/Ann Lee Order.cvf"));
    makeNow(view->filesTab());
    ASSERT_EQ(alerts().size(), 2);
    EXPECT_EQ(alerts()[1],
              "Copied 2 files to:\n" + platform::isolated(folder) +
                  "\n\nThe order PDF was not saved: “\u2068Ann Lee Order.pdf\u2069” is a link to another place; "
                  "nothing was written through it.\n\nThe Folio copy was not saved: “\u2068Ann Lee Order.cvf\u2069” "
                  "is a link to another place; nothing was written through it.");
    EXPECT_EQ(m_prompter.asked()[1].style, platform::PromptStyle::Warning);
    outsideUntouched();
    EXPECT_EQ(readFile(folder + "/a.jpg"), readFile(m_shoot + "/a.jpg"));
    EXPECT_EQ(m_store->currentFolioURL(), std::nullopt);
}

TEST_F(FilesTabScreen, aRunSavesNothingOfAFolioOpenedWhileItCopies) {
    orderedShoot();
    makeIntoOrdersFolder(true);
    auto view = screen();
    view->show();
    FilesTab* tab = view->filesTab();
    tab->startMake();
    m_store->newFolio();
    tab->run().waitForDone();
    QApplication::processEvents();
    const QString folder = m_orders + "/Ann Lee Order";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{".corvane-order", "a.jpg", "c.jpg"}));
    EXPECT_EQ(m_store->currentFolioURL(), std::nullopt);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0], "Copied 2 files to:\n" + platform::isolated(folder) +
                               "\n\nNothing else was saved into it: another Folio was opened while the photos were "
                               "copied.");
}

TEST_F(FilesTabScreen, makeButtonDrawing) {
    ui::applyTheme(*qApp);
    MakeFolderButton ready, waiting;
    waiting.setEnabled(false);
    for (MakeFolderButton* button : {&ready, &waiting}) button->resize(button->sizeHint());
    const QSize size(ready.width() + 20, ready.height() * 2 + 30);
    EXPECT_TRUE(matchesGolden(
        "make-folder-button", size,
        [&](QPainter& painter) {
            ready.render(&painter, QPoint(10, 10), QRegion(), QWidget::DrawChildren);
            waiting.render(&painter, QPoint(10, 20 + ready.height()), QRegion(), QWidget::DrawChildren);
        },
        withText));
}

}  // namespace
}  // namespace corvane::test
