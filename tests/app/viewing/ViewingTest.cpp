// Looking at a Folio changes nothing: a saved Folio reopened in the whole window, with every section's page and
// the cart, is walked through what a viewing does on each screen (sections, the client card, the slideshow,
// selecting, comparing, zooming and filtering photos, restoring each saved design, the cart and its customers,
// the Make tabs, the settings page, the customer display) and stays unchanged, so the quit prompt says nothing
// changed since the save; a real change still marks it changed, and the quit prompt says so. On the two screens
// of the customer-display tests.
#include "SectionPages.h"
#include "ShellFixture.h"
#include "buy/designs/DesignsPane.h"
#include "buy/framed/AddToCart.h"
#include "buy/screen/BuyPage.h"
#include "buy/screen/BuyView.h"
#include "buy/state/BuyState.h"
#include "cart/CartView.h"
#include "cart/CustomerBlock.h"
#include "choose/ChooseView.h"
#include "choose/PhotoCellView.h"
#include "choose/FilterBar.h"
#include "support/EventWaits.h"
#include "ui/photos/FilterChip.h"
#include "make/MakeSection.h"
#include "make/MakeView.h"
#include "show/ShowSection.h"
#include "show/panels/ClientCard.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "ui/Button.h"
#include "ui/Popover.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace corvane::test {
namespace {

using app::AppSection;
using app::ShellSheet;

class ViewingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        prefs().setValue(QStringLiteral("vmv.onboarded"), true);
        app::FolioFileOps ops = app::storeFolioOps(store());
        ops.finishSession = [] {};
        folio = std::make_unique<app::FolioCommands>(std::move(ops), gate);
        window = showMainWindow(*folio, everySectionPage());
        window->contentView()->setCartFactory(&cart::makeCartView);
    }
    void TearDown() override {
        window.reset();
        folio.reset();
        ShellTest::TearDown();
    }

    app::ContentView& view() { return *window->contentView(); }
    template <class Screen>
    Screen& screen(AppSection section) {
        QWidget* page = view().sectionPage(section);
        auto* found = qobject_cast<Screen*>(page);
        if (!found) found = page->findChild<Screen*>();
        EXPECT_TRUE(found);
        return *found;
    }
    buy::BuyState& buyState() {
        buy::BuyView* visit = screen<buy::BuyPage>(AppSection::buy).view();
        if (!visit) throw std::logic_error("the Buy section is not shown");
        return visit->state();
    }
    /// Types `chord` into the main window, brought to the front first as a click on it would.
    void keys(QKeyCombination chord) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), chord.key(), chord.keyboardModifiers());
    }
    /// Lets what the last steps set going run out: pictures being drawn, queued deliveries, and the Buy
    /// screen's delayed update of its designs.
    void settle() {
        store().orderBook().finishPictures();
        QApplication::processEvents();
        for (buy::BuyView* visit : window->findChildren<buy::BuyView*>())
            EXPECT_TRUE(waitUntil([visit] { return !visit->state().autoUpdatePending(); }));
        QApplication::processEvents();
    }
    std::vector<QUuid> photoIDs() {
        std::vector<QUuid> ids;
        for (const ImageItem& photo : store().photoLibrary().items()) ids.push_back(photo.id);
        return ids;
    }

    /// A viewing as a sale leaves it: six photos bucketed, two customers with notes and lines, saved designs of
    /// three kinds, a nickname, all saved to "Brooks.cvf", which is then opened again.
    QString makeAndReopenSavedFolio() {
        const QString shoot = root() + QStringLiteral("/shoot");
        QDir().mkpath(shoot);
        for (int i = 1; i <= 6; ++i) {
            QImage photo(i % 2 ? 300 : 400, i % 2 ? 400 : 300, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i * 50, 120, 200));
            EXPECT_TRUE(photo.save(shoot + QStringLiteral("/IMG_000%1.jpg").arg(i), "JPG"));
        }
        // Named first, as a client known before the shoot is imported: no onboarding sheet comes up.
        store().orderBook().setActiveCustomerName(QStringLiteral("Hannah Brooks"));
        store().photoLibrary().importPhotos({shoot});
        EXPECT_TRUE(test::waitUntil(
            [&] { return !store().photoLibrary().isImportRunning() && store().photoLibrary().items().size() == 6; }));
        const std::vector<QUuid> ids = photoIDs();
        store().photoLibrary().setDecision(Decision::maybe, {ids[1]});
        store().photoLibrary().setDecision(Decision::no, {ids[2]});
        store().orderBook().setCustomerNickname(QStringLiteral("The Brookses"));

        keys(Qt::CTRL | Qt::Key_3);
        buy::BuyState& state = buyState();
        state.editDesign([&](BuyDesignSnapshot& d) { d.single.placement.imageID = ids[0]; });
        buy::saveDesignToPane(state);
        buy::addDesignToCart(state, view());
        state.editDesign([&](BuyDesignSnapshot& d) {
            d.framedKind = ProductKind::collage;
            d.collage.setImage(ids[3], 0);
            d.collage.setImage(ids[4], 1);
        });
        buy::saveDesignToPane(state);
        state.editDesign([&](BuyDesignSnapshot& d) {
            d.category = ProductCategory::print;
            d.framedKind = ProductKind::print;
            d.printDesign.placement.imageID = ids[5];
        });
        buy::saveDesignToPane(state);
        view().closeSheet(ShellSheet::cart);
        store::OrderBook& orders = store().orderBook();
        orders.setActiveOrderNotes(QStringLiteral("Oak frame, collect Friday"));
        orders.addOrder();
        orders.setActiveCustomerName(QStringLiteral("Ben Brooks"));
        orders.setActiveOrderNotes(QStringLiteral("Gift for Mum"));
        orders.addCustomLine();
        keys(Qt::CTRL | Qt::Key_1);
        settle();
        EXPECT_EQ(orders.savedDesigns().size(), 3u);

        const QString file = root() + QStringLiteral("/Brooks.cvf");
        EXPECT_TRUE(store().saveFolio(file));
        store().newFolio();
        EXPECT_TRUE(store().openFolioPackage(file));
        settle();
        return file;
    }

    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::MainWindow> window;
};

TEST_F(ViewingTest, lookingAtEveryScreenLeavesAReopenedFolioUnchangedAndARealChangeStillCounts) {
    const QString file = makeAndReopenSavedFolio();
    ASSERT_EQ(store().currentFolioURL(), file);
    ASSERT_FALSE(store().folioDirty());
    ASSERT_EQ(store().photoLibrary().items().size(), 6u);
    ASSERT_EQ(store().orderBook().orders().size(), 2u);
    const std::vector<QUuid> ids = photoIDs();

    const std::vector<std::pair<const char*, std::function<void()>>> looks = {
        {"each section in turn, by its shortcut",
         [&] {
             for (const Qt::Key key : {Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_1}) keys(Qt::CTRL | key);
         }},
        {"the client card opened and closed",
         [&] {
             show::ClientCard& card = screen<show::ShowView>(AppSection::show).clientCard();
             QTest::mouseClick(&card, Qt::LeftButton);
             ASSERT_TRUE(card.isEditorOpen());
             QTest::keyClick(card.editorPopover(), Qt::Key_Escape);
         }},
        {"the slideshow played and stopped",
         [&] {
             show::ShowView& show = screen<show::ShowView>(AppSection::show);
             QTest::mouseClick(&show.playButton(), Qt::LeftButton);
             EXPECT_TRUE(test::waitUntil([&] { return show.slideshow().isRunning(); }));
             runTimersDueWithin(std::chrono::milliseconds(50));  // its first steps
             show.slideshow().stop();
         }},
        {"photos selected, compared, stepped through and zoomed in Choose",
         [&] {
             keys(Qt::CTRL | Qt::Key_2);
             choose::ChooseView& choose = screen<choose::ChooseView>(AppSection::choose);
             QApplication::processEvents();
             const auto click = [&](int row, Qt::KeyboardModifiers held = {}) {
                 QTest::mouseClick(choose.strip()->viewport(), Qt::LeftButton, held,
                                   choose.strip()->geometryOf(row).square.center().toPoint());
             };
             click(0);
             click(1, Qt::ControlModifier);
             click(3, Qt::ShiftModifier);
             for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0})
                 QTest::keyClick(window.get(), key);
             keys(Qt::CTRL | Qt::Key_Plus);
             keys(Qt::CTRL | Qt::Key_Minus);
             QTest::keyClick(window.get(), Qt::Key_Escape);
         }},
        {"the bucket filters of Choose",
         [&] {
             choose::FilterBar& bar = *screen<choose::ChooseView>(AppSection::choose).filterBar();
             for (const Decision bucket : {Decision::maybe, Decision::no, Decision::yes})
                 QTest::mouseClick(bar.bucketChip(bucket), Qt::LeftButton);
             QTest::mouseClick(bar.bucketChip(Decision::maybe), Qt::LeftButton);
         }},
        {"each saved design restored into the Buy screen, then all compared",
         [&] {
             keys(Qt::CTRL | Qt::Key_3);
             buy::BuyState& state = buyState();
             for (const SavedDesign& design : std::vector<SavedDesign>(store().orderBook().savedDesigns())) {
                 buy::selectDesignInPane(state, design.id, {});
                 settle();
             }
             buy::compareAllDesigns(state);
             settle();
             QTest::keyClick(window.get(), Qt::Key_Escape);
         }},
        {"a photo enlarged in the Buy screen",
         [&] {
             buyState().session().setSelectedPhotoID(ids[4]);
             settle();
             buyState().session().setSelectedPhotoID(std::nullopt);
         }},
        {"the cart opened, the other customer looked at, and closed",
         [&] {
             keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
             ASSERT_TRUE(view().isSheetShown(ShellSheet::cart));
             store::OrderBook& orders = store().orderBook();
             for (const CustomerOrder& order : std::vector<CustomerOrder>(orders.orders()))
                 cart::chooseCustomer(orders, store(), order.id);
             settle();
             view().closeSheet(ShellSheet::cart);
         }},
        {"both Make tabs",
         [&] {
             keys(Qt::CTRL | Qt::Key_4);
             make::MakeView& make = screen<make::MakeView>(AppSection::make);
             make.setMakeTab(make::MakeTab::slideshow);
             make.setMakeTab(make::MakeTab::files);
         }},
        {"the settings page with a section switched behind it",
         [&] {
             keys(Qt::CTRL | Qt::Key_Comma);
             keys(Qt::CTRL | Qt::Key_2);
             view().chooseSection(AppSection::show);
         }},
        {"the customer display turned off and on, and the shortcuts sheet",
         [&] {
             keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
             keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
             keys(Qt::CTRL | Qt::Key_Slash);
             view().closeSheet(ShellSheet::shortcuts);
         }},
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        look();
        settle();
        EXPECT_FALSE(store().folioDirty());
        // Each look is judged on its own: one that marked the Folio does not hide the next.
        store().setFolioDirty(false);
    }
    EXPECT_EQ(store().orderBook().savedDesigns().size(), 3u) << "no design saved that nobody made";

    // Nothing changed since the save: quitting asks nothing.
    EXPECT_TRUE(folio->confirmQuit());
    EXPECT_TRUE(prompter.asked().isEmpty());

    // A real change still counts: a photo bucketed anew, and quitting says there is unsaved work.
    keys(Qt::CTRL | Qt::Key_2);
    store().photoLibrary().setDecision(Decision::no, {ids[0]});
    EXPECT_TRUE(store().folioDirty());
    prompter.answer(QStringLiteral("Cancel"));
    EXPECT_FALSE(folio->confirmQuit());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Save the current Folio before quitting?"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("You have unsaved photo and cart work in this Folio."));
}

}  // namespace
}  // namespace corvane::test
