// The Make screen's "Export files" tab on a real store and real folders: the cards follow the store, the
// source is located and checked by file name, the destination and template are edited, and a make run
// copies byte for byte, writes the order PDF and the Folio copy, and reports through the "Make" alert.

#include "GoldenImage.h"
#include "make/FilesTab.h"
#include "make/FilesTabPanels.h"
#include "make/MakeControls.h"
#include "make/MakeView.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "store/ContentStore.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/ManualClock.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace corvane::test {
namespace {

using namespace corvane::make;

class FilesTabScreen : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + "/prefs.ini");
        m_prefs->setValue("vmv.didSeedStarterContent", true);
        m_store = std::make_unique<store::ContentStore>(quietStoreHooks(*m_prefs));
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
        ImageItem p;
        p.filename = name;
        p.originalPath = m_shoot + "/" + name;
        p.decision = decision;
        p.isFavorite = favourite;
        writeFile(p.originalPath, name.toUtf8().repeated(500));
        return p;
    }

    /// Three photos, two of them ordered by the active customer "Ann Lee".
    void orderedShoot() {
        std::vector<ImageItem> items{photo("a.jpg", Decision::yes, true), photo("b.jpg", Decision::maybe),
                                     photo("c.jpg", Decision::yes)};
        m_store->photoLibrary().setItems(items);
        CustomerOrder order = m_store->orderBook().activeOrder();
        order.customerName = "Ann Lee";
        CartItem line;
        line.title = "Print 8x10";
        line.price = 25;
        line.imageIDs = {items[0].id, items[2].id};
        order.cart = {line};
        m_store->orderBook().setOrders({order});
        m_store->orderBook().setActiveOrderID(order.id);
    }

    std::unique_ptr<MakeView> screen() {
        ui::applyTheme(*qApp);
        VideoExportPanel::Hooks hooks;
        hooks.reveal = [this](const QString& path) { m_revealed << path; };
        auto view = std::make_unique<MakeView>(
            m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(), m_store->document(),
            platform::Prompter::instance(), std::vector<MakeTab>{MakeTab::files, MakeTab::slideshow}, std::move(hooks));
        view->resize(900, 1400);
        return view;
    }

    /// The "Make" alerts shown so far.
    QStringList alerts() const {
        QStringList texts;
        for (const platform::Prompt& prompt : m_prompter.asked()) texts << prompt.informativeText;
        return texts;
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::ContentStore> m_store;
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
    // Inside the source folder, and no source known: no destination either.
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
    EXPECT_EQ(files, (QStringList{"Ann Lee Order.cvf", "Ann Lee Order.pdf", "a.jpg", "c.jpg"}));
    EXPECT_EQ(QDir(folder + "/Yes").entryList(QDir::Files | QDir::Hidden), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(QDir(folder + "/Favourites").entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
    for (const char* name : {"a.jpg", "c.jpg"})
        EXPECT_EQ(readFile(folder + "/" + name), readFile(m_shoot + "/" + name));
    EXPECT_EQ(m_store->currentFolioURL(), folder + "/Ann Lee Order.cvf");
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts()[0], "Copied 5 files to:\n" + folder + "\n\nAlso saved: order PDF, Folio");
    EXPECT_EQ(m_revealed, QStringList{folder});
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
    const QString dir = qEnvironmentVariable("CORVANE_GALLERY_DIR", QDir::tempPath());
    EXPECT_TRUE(view->grab().save(QDir(dir).filePath("make-files-before.png")));
    view->filesTab()->startMake();
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QDir(dir).filePath("make-files-during.png")));
    view->filesTab()->run().waitForDone();
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QDir(dir).filePath("make-files-after.png")));
    ASSERT_EQ(alerts().size(), 1);
    QFile note(QDir(dir).filePath("make-files-alert.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(alerts()[0].toUtf8());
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
