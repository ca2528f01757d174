// What the photo menu's entries do to a real store: the simple items, digital orders with their
// confirmation, tags and notices, quick prints with their cart picture, design requests and the hand-offs
// to the sibling application; and the menu on screen (escaped titles, dividers, chosen entries).
#include "../ShellFixture.h"

#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/SocialHandoff.h"
#include "store/photos/ImageCache.h"
#include "ui/photomenu/PhotoMenuActions.h"
#include "ui/photomenu/PhotoMenuView.h"
#include "ui/photomenu/QuickPrint.h"
#include "ui/section/SectionContext.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace ui::photomenu;

/// Records what the actions ask of the shell, and whether a design request was waiting at that moment.
class RecordingShell : public ui::ShellRequests {
public:
    // The flag is taken during the call, because afterwards both the request and the section are
    // set and their order can't be told.
    void selectSection(ui::AppSection section) override {
        sections.append(section);
        requestSetFirst = designRequests().pending().has_value();
    }
    // Requests that these tests don't look at are accepted and dropped.
    void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
    void showCart() override {}
    void showWelcome() override {}
    void showShortcuts() override {}
    void showHelp() override {}
    void openCrop(const ImageItem& photo) override { cropRequest = photo; }
    // Keeps the latest text until another replaces it. A test that expects silence therefore
    // compares with the old text or clears it first.
    void showNotice(const QString& text) override { notice = text; }
    QList<ui::AppSection> sections;
    bool requestSetFirst = false;
    std::optional<ImageItem> cropRequest;
    QString notice;
};

// Three photos without files or tags stand in a real store, and run() sends an action through the
// same function the menu uses. Tests that need a file, a tag or another shape add it themselves.
class PhotoMenuActionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::vector<ImageItem> items;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            ImageItem p;
            p.filename = QString::fromLatin1(name);
            p.pixelWidth = 300;
            p.pixelHeight = 200;
            items.push_back(p);
        }
        store().photoLibrary().setItems(items);
        // The studio's own "Digital" and "Print" tags go; each test brings the tags it looks at.
        store().catalogue().editSettings([](AppSettings& settings) { settings.tags.clear(); });
        shell = std::make_unique<RecordingShell>();
        // The opener is set for the whole process, and the call returns the one it replaces. That
        // one is kept, because this lambda refers to the fixture and mustn't outlive it.
        m_opener = platform::SocialHandoff::setUrlOpener([this](const QUrl& url) {
            // The encoded bytes are stored so that the hand-off tests can compare the exact
            // escaping, which a QUrl printed for reading may hide.
            opened.append(url.toEncoded());
            return true;
        });
    }
    void TearDown() override {
        platform::SocialHandoff::setUrlOpener(m_opener);
        ShellTest::TearDown();
    }
    // Both helpers look the photo up again on each call, so they show the store as it is after an
    // action. The reference from photo() is best used at once, as replacing the items can end its
    // life.
    QUuid id(int i) { return store().photoLibrary().items()[std::size_t(i)].id; }
    const ImageItem& photo(int i) { return store().photoLibrary().items()[std::size_t(i)]; }
    // Returns the action's background job where there is one. A quick print adds its line only
    // when that job is finished, so its callers call finish() before they look at the cart.
    std::shared_ptr<jobs::Job> run(const ui::PhotoMenuAction& action) {
        return ui::runPhotoMenuAction(
            action, {store().photoLibrary(), store().orderBook(), store().catalogue(), images, prompter, *shell});
    }
    // This is the cart of the active order, so after a switch of customer the same call shows
    // another cart.
    const std::vector<CartItem>& cart() { return store().orderBook().activeOrder().cart; }
    QString toast() { return shell->notice; }
    // Replaces the folio's whole tag list with this one tag. A second call in the same test would
    // drop the first tag.
    TagDef addTag(const QString& name) {
        TagDef tag{.name = name};
        store().photoLibrary().setFolioTags({tag});
        return tag;
    }
    /// A JPEG of `size` pixels at `path`.
    static void writeJpeg(const QString& path, QSize size) {
        // QImage::save() doesn't create folders, so the parent folder has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        ASSERT_TRUE(image.save(path, "JPEG"));
    }

    ImageCache images;
    std::unique_ptr<RecordingShell> shell;
    QList<QByteArray> opened;

private:
    platform::SocialHandoff::UrlOpener m_opener;
};

DigitalOption option(const char* name, double price) {
    DigitalOption o;
    o.name = QString::fromUtf8(name);
    o.price = price;
    o.perImage = true;
    return o;
}

// All actions aim at the middle photo, and comparing its two neighbours as whole items catches an
// action that hits the wrong index or every photo.
TEST_F(PhotoMenuActionsTest, SimpleItemsActOnTheClickedPhotoOnly) {
    const TagDef tag = addTag(QStringLiteral("Kids"));
    const std::vector<ImageItem> before = store().photoLibrary().items();
    run(Crop{id(1)});
    ASSERT_TRUE(shell->cropRequest);
    EXPECT_EQ(shell->cropRequest->id, id(1));
    run(SetDecision{Decision::no, id(1)});
    run(ToggleFavourite{id(1)});
    run(ToggleTag{tag.id, id(1)});
    EXPECT_EQ(photo(1).decision, Decision::no);
    EXPECT_TRUE(photo(1).isFavorite);
    EXPECT_EQ(photo(1).tagIDs, std::vector<QUuid>{tag.id});
    EXPECT_EQ(photo(0), before[0]);
    EXPECT_EQ(photo(2), before[2]);
    // The same action a second time takes the tag off again.
    run(ToggleTag{tag.id, id(1)});
    EXPECT_TRUE(photo(1).tagIDs.empty());
}

TEST_F(PhotoMenuActionsTest, DigitalOrdersTagAddAndTell) {
    // The odd capitals show that the tag is found without regard to case.
    const TagDef digital = addTag(QStringLiteral("dIgItAl"));
    const DigitalOption file = option("Digital File", 15);

    run(OrderDigital{id(0), file});
    ASSERT_EQ(cart().size(), 1u);
    EXPECT_EQ(cart()[0].title, QStringLiteral("Digital File"));
    EXPECT_EQ(cart()[0].imageIDs, std::vector<QUuid>{id(0)});
    EXPECT_EQ(photo(0).tagIDs, std::vector<QUuid>{digital.id});
    EXPECT_EQ(toast(), QStringLiteral("Digital file added to cart"));
    run(RemoveDigitalOrder{id(0)});
    EXPECT_TRUE(cart().empty());
    // The notice from the order above is still in place, which shows that removal sent no new one.
    EXPECT_EQ(toast(), QStringLiteral("Digital file added to cart")) << "removing one photo tells nothing";

    // Several: asked first; Cancel changes nothing.
    prompter.answer(QStringLiteral("Cancel"));
    // The middle id belongs to no photo in the store. It has to be left out of the count, so three
    // ids make a question about 2 photos.
    run(ConfirmDigitalOrder{{id(1), QUuid::createUuid(), id(2)}, file});
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(photo(1).tagIDs.empty());
    ASSERT_EQ(prompter.asked().size(), 1);
    // Copied, because more prompts are added to the list further down.
    const platform::Prompt asked = prompter.asked().first();
    EXPECT_EQ(asked.message, QStringLiteral("Add 2 photos as digitals to the cart?"));
    EXPECT_EQ(asked.informativeText,
              QStringLiteral("Each photo is added to cart as a “\u2068Digital File\u2069” digital file at ") +
                  store().catalogue().settings().formatCurrency(15) + QStringLiteral(" each and tagged Digital."));
    ASSERT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.buttons[0].text, QStringLiteral("Add 2 Digitals"));
    EXPECT_EQ(asked.buttons[1].text, QStringLiteral("Cancel"));

    // With two customers the notices name the active one's cart.
    store().orderBook().addOrder();
    store().orderBook().setActiveCustomerName(QStringLiteral("Anna"));
    prompter.answer(QStringLiteral("Add 2 Digitals"));
    // A price of 0 leaves the amount out of the question, which is what the check for " at " below
    // relies on.
    run(ConfirmDigitalOrder{{id(1), id(2)}, option("Web", 0)});
    // One line per photo, in the order of the ids, so the second line belongs to the third photo.
    ASSERT_EQ(cart().size(), 2u);
    EXPECT_EQ(cart()[1].imageIDs, std::vector<QUuid>{id(2)});
    EXPECT_EQ(photo(2).tagIDs, std::vector<QUuid>{digital.id});
    EXPECT_EQ(toast(), QStringLiteral("2 digital files added to \u2068Anna\u2069’s cart"));
    EXPECT_FALSE(prompter.asked().last().informativeText.contains(QStringLiteral(" at "))) << "no price, no amount";

    run(RemoveDigitalOrders{{id(1), id(2)}});
    EXPECT_TRUE(cart().empty());
    EXPECT_EQ(toast(), QStringLiteral("2 digital files removed from \u2068Anna\u2069’s cart"));
}

// "Digitals" merely begins like the wanted name. The whole name has to match, and a missing tag
// doesn't stop the order.
TEST_F(PhotoMenuActionsTest, WithoutADigitalTagPhotosAreOrderedUntagged) {
    addTag(QStringLiteral("Digitals"));
    run(OrderDigital{id(0), option("Digital File", 0)});
    EXPECT_EQ(cart().size(), 1u);
    EXPECT_TRUE(photo(0).tagIDs.empty());
}

// The first part follows one print from the click to its line and looks into the picture; the
// table after it checks turning, rounding and scale with other sizes.
TEST_F(PhotoMenuActionsTest, QuickPrintWritesItsPictureThenTheLine) {
    const TagDef print = addTag(QStringLiteral("PRINT"));
    std::vector<ImageItem> items = store().photoLibrary().items();
    items[0].pixelWidth = 200;
    items[0].pixelHeight = 300;  // portrait
    items[0].displayPath = root() + QStringLiteral("/display/a.jpg");
    // This photo has no display copy on disk, yet the rows below expect a picture for it too, so
    // its size must come from the print and not from a file.
    items[1].pixelHeight = items[1].pixelWidth;  // square counts as landscape
    store().photoLibrary().setItems(items);
    writeJpeg(items[0].displayPath, {200, 300});

    SizePreset size;
    // The preset lies on its side, but the photo is upright, so the print is turned to 8×10.
    size.widthInches = 10;
    size.heightInches = 8;
    size.price = 24;
    auto job = run(OrderQuickPrint{id(0), size});
    ASSERT_TRUE(job);
    EXPECT_EQ(photo(0).tagIDs, std::vector<QUuid>{print.id}) << "tagged at once";
    EXPECT_TRUE(cart().empty()) << "the line waits for its picture";
    // Completes the picture and then adds the line. Before this the cart is empty although the tag
    // is already set.
    job->finish();
    ASSERT_EQ(cart().size(), 1u);
    const CartItem& line = cart()[0];
    EXPECT_EQ(line.title, QStringLiteral("Print · 8×10\""));
    EXPECT_EQ(line.subtitle, QStringLiteral("Borderless"));
    EXPECT_EQ(line.detail, QStringLiteral("Image: a.jpg"));
    EXPECT_EQ(line.price, 24);
    EXPECT_EQ(line.kind, CartLineKind::product);
    EXPECT_EQ(line.imageIDs, std::vector<QUuid>{id(0)});
    EXPECT_EQ(toast(), QStringLiteral("8×10\" print added to cart"));
    EXPECT_EQ(QFileInfo(line.thumbnailPath).absolutePath(),
              QFileInfo(platform::DataFolders::cartFolder()).absoluteFilePath());
    const QImage picture(line.thumbnailPath);
    // The 10 inch side becomes 760 points and the 8 inch side 608. With 2 points on each edge that
    // is 612 × 764, and doubled 1224 × 1528.
    EXPECT_EQ(picture.size(), QSize(1224, 1528))
        << "760 points on the longer side and 2 clear points around, at twice the pixels";
    // The 2 point margin is 4 pixels wide, so pixel 3 is its last clear one and pixel 4 the first
    // of the print. At the far corner the margin begins at the size minus 4.
    EXPECT_EQ(picture.pixelColor(3, 3).alpha(), 0) << "the margin is clear";
    EXPECT_EQ(picture.pixelColor(picture.width() - 4, picture.height() - 4).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(4, 4).alpha(), 255) << "the print's face starts inside the margin";
    EXPECT_TRUE(QDir(platform::DataFolders::cartFolder()).entryList(QDir::Files | QDir::Hidden).size() == 1)
        << "no temporary file left";

    // The title rounds to whole inches but the picture doesn't. For 7.5 × 5 the title says 8,
    // while the short side is 5 / 7.5 of 760, about 507 points, giving (507 + 4) × 2 = 1022. A
    // half-inch print isn't blown up to 760 points but gets 380, so (380 + 4) × 2 = 768.
    const struct {
        double w, h;
        int photoIndex;
        const char* title;
        QSize pixels;
    } rows[] = {
        {8, 10, 1, "Print · 10×8\"", {1528, 1224}},
        {0.5, 0.5, 1, "Print · 1×1\"", {768, 768}},
        {7.5, 5, 0, "Print · 5×8\"", {1022, 1528}},
    };
    for (const auto& row : rows) {
        SizePreset s;
        s.widthInches = row.w;
        s.heightInches = row.h;
        run(OrderQuickPrint{id(row.photoIndex), s})->finish();
        EXPECT_EQ(cart().back().title, QString::fromUtf8(row.title));
        EXPECT_EQ(cart().back().price, 0);
        EXPECT_EQ(QImage(cart().back().thumbnailPath).size(), row.pixels) << row.title;
    }
}

TEST_F(PhotoMenuActionsTest, QuickPrintWhosePictureCannotBeWrittenStillTakesTheOrder) {
    const QString cartFolder = platform::DataFolders::cartFolder();
    ASSERT_TRUE(QDir(cartFolder).removeRecursively());
    // A plain file now stands where the folder should be, so the folder can't be created again and
    // writing the picture must fail.
    writeFile(cartFolder, "not a folder");
    // The capture has to exist before the action runs, or the failure message would be missed.
    platform::LogCapture log;
    // An untouched preset gives 10×8 for a landscape photo, as the notice below shows.
    SizePreset size;
    run(OrderQuickPrint{id(0), size})->finish();
    ASSERT_EQ(cart().size(), 1u);
    // The order matters more than its picture: the line is added with an empty path, and only the
    // log tells of the failure.
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty());
    EXPECT_EQ(toast(), QStringLiteral("10×8\" print added to cart"));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeCartThumbnail failed: ")));
}

TEST_F(PhotoMenuActionsTest, QuickPrintOfAPhotoRemovedMeanwhileAddsNothing) {
    auto job = run(OrderQuickPrint{id(0), SizePreset{}});
    // The photo goes after the job was started but before it is finished, the gap in which a user
    // could delete it. The job must look for the photo again at the end and leave neither a line
    // nor a picture file behind.
    store().removeItems({id(0)});
    job->finish();
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(QDir(platform::DataFolders::cartFolder()).isEmpty());
}

// The request has to be waiting when the section changes, so that the section can find it on being
// shown. The shell notes this at the moment of the switch.
TEST_F(PhotoMenuActionsTest, DesignRequestGoesBeforeTheSectionSwitch) {
    run(RequestDesign{id(2), ProductCategory::framed, ProductKind::cluster});
    const std::optional<ui::DesignRequest>& request = shell->designRequests().pending();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->imageID, id(2));
    EXPECT_EQ(request->category, ProductCategory::framed);
    EXPECT_EQ(request->framedKind, ProductKind::cluster);
    EXPECT_EQ(shell->sections, QList<ui::AppSection>{ui::AppSection::buy});
    EXPECT_TRUE(shell->requestSetFirst);
}

TEST_F(PhotoMenuActionsTest, HandOffsCarryTheFileThatIsThere) {
    std::vector<ImageItem> items = store().photoLibrary().items();
    // The path holds a space, a plus, an ampersand and an accented letter, each of which would
    // break or change the link if it weren't escaped.
    items[0].originalPath = root() + QStringLiteral("/Shoot 1+2/Zoë & Jo.jpg");
    items[0].displayPath = root() + QStringLiteral("/cache/a_display.jpg");
    store().photoLibrary().setItems(items);
    writeJpeg(items[0].originalPath, {4, 4});
    writeJpeg(items[0].displayPath, {4, 4});
    // The outer spaces must be trimmed, while the inner ones and the plus arrive as %20 and %2B.
    store().orderBook().setActiveCustomerName(QStringLiteral(" Anna + Ben "));
    // The slash is excluded from the encoding, as the links carry the path with its slashes left
    // readable.
    const QByteArray original = QUrl::toPercentEncoding(items[0].originalPath, "/");

    // The two texts have different jobs: "R&D" appears in the notice, and "r&d" goes into the link
    // as the section.
    run(SendToSocial{id(0), {QStringLiteral("R&D"), QStringLiteral("r&d")}});
    EXPECT_EQ(toast(), QStringLiteral("Sent to Corvane Social · \u2068R&D\u2069"));
    run(EditInSocial{id(0)});
    QFile::remove(items[0].originalPath);  // the original drive unplugged
    // With the original gone the display copy is sent instead.
    run(EditInSocial{id(0)});
    QFile::remove(items[0].displayPath);
    // Cleared so that the text checked at the end must come from a run without any file.
    shell->notice.clear();
    run(EditInSocial{id(0)});
    run(SendToSocial{id(0), {QStringLiteral("Blog"), QStringLiteral("Blog")}});

    // Five hand-offs were run, but the last two found neither file. They open nothing and leave
    // only the notice.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], "corvanesocial://add?section=r%26d&customer=Anna%20%2B%20Ben&path=" + original);
    EXPECT_EQ(opened[1], "corvanesocial://edit?path=" + original);
    EXPECT_EQ(opened[2], "corvanesocial://edit?path=" + QUrl::toPercentEncoding(items[0].displayPath, "/"));
    EXPECT_EQ(toast(), QStringLiteral("That photo's file isn't on this computer — reconnect the original drive first"));
}

// Fills a real QMenu from the model, reads back its texts and dividers, and then triggers two
// entries to see which actions reach the callback.
TEST_F(PhotoMenuActionsTest, MenuOnScreenEscapesTitlesAndRunsTheChosenEntry) {
    addTag(QStringLiteral("Kids & Pets"));
    ui::PhotoMenu model = ui::photoMenuFor(store().photoLibrary(), store().orderBook(), store().catalogue(), id(0), {});
    QMenu menu;
    std::vector<ui::PhotoMenuAction> chosen;
    ui::fillPhotoMenu(menu, model, [&](const ui::PhotoMenuAction& a) { chosen.push_back(a); });

    QStringList texts;
    // Dividers get a line of their own, so an index in texts is also the index in menu.actions().
    // The submenu lookups below depend on this.
    for (QAction* a : menu.actions()) texts.append(a->isSeparator() ? QStringLiteral("---") : a->text());
    // In a QMenu a single & marks the next letter as a shortcut and vanishes from view, so it has
    // to be doubled in the title.
    EXPECT_EQ(texts.last(), QStringLiteral("Kids && Pets"));
    const qsizetype bucket = texts.indexOf(QStringLiteral("Bucket"));
    // Asserted because indexOf() gives -1 for a missing title, and the index is used to reach into
    // the lists below.
    ASSERT_GE(bucket, 0);
    EXPECT_EQ(texts[bucket + 1], QStringLiteral("Favourite")) << "no divider between bucket and favourite";
    EXPECT_EQ(texts[bucket + 2], QStringLiteral("---"));

    // For a person to look at: the menu and one of its submenus.
    menu.adjustSize();
    EXPECT_TRUE(menu.grab().save(corvane::test::galleryPath(QStringLiteral("photo-menu.png"))));
    QMenu* prints = menu.actions()[texts.indexOf(QStringLiteral("Order as print"))]->menu();
    ASSERT_TRUE(prints);
    prints->adjustSize();
    EXPECT_TRUE(prints->grab().save(corvane::test::galleryPath(QStringLiteral("photo-menu-prints.png"))));

    // The tag is the menu's last entry and "maybe" the third in the bucket submenu. The callback
    // must receive them in the order they were triggered, each with its own action.
    menu.actions().last()->trigger();
    QMenu* buckets = menu.actions()[bucket]->menu();
    ASSERT_TRUE(buckets);
    buckets->actions()[2]->trigger();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<ToggleTag>(chosen[0]));
    EXPECT_EQ(chosen[1], ui::PhotoMenuAction(SetDecision{Decision::maybe, id(0)}));
}

}  // namespace
}  // namespace corvane::test
