/*
 * Exercises the way the design being edited in a BuyState becomes an entry among the order book's
 * saved designs, and how that entry is later updated, opened, compared, copied, removed and stored
 * in a Folio. The tests change the design through editDesign, announce it with
 * designSnapshotChanged and move the fixture's clock, because an existing entry is rewritten after
 * BuyState::autoUpdateDelayMs and not in the call itself. The order book owns the entries, while
 * the BuyState holds the design on screen and the id of the entry it belongs to. The last tests
 * build a single row and then the whole pane as widgets over the same state.
 */
#include "buy/framed/CartFixture.h"

#include "buy/framed/AddToCart.h"
#include "buy/designs/DesignsPane.h"
#include "buy/designs/DesignsPaneView.h"
#include "buy/designs/DesignPaneCell.h"
#include "buy/state/DesignSlots.h"
#include "buy/designs/SavedDesigns.h"
#include "buy/state/DesignCartLine.h"
#include "model/IdHash.h"
#include "model/JsonFwd.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "store/OrderBook.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// Adds pane helpers to CartTest and works on that fixture's store, state, clock and shell. Entries
// are addressed by id, since an index shifts as soon as an earlier entry is removed.
class DesignsPaneTest : public CartTest {
protected:
    /// `count` entries in the pane, saved from a framed single each; their ids in pane order.
    std::vector<QUuid> saveEntries(int count) {
        // A call adds a frame and a photo of its own and puts them into the current single,
        // because a framed single without either may not be saved.
        const QUuid frame = addFrame();
        const auto photos = addPhotos({"a.jpg"});
        designSingle(frame, photos[0]);
        std::vector<QUuid> ids;
        // The design stays the same between the saves, so the entries differ by id and not by
        // design. Each save makes its new entry the current one, which is how the id is read back;
        // after the loop the last entry is still current.
        for (int i = 0; i < count; ++i) {
            saveDesignToPane(*state);
            ids.push_back(*state->currentDesignID());
        }
        return ids;
    }
    // Hands on a reference to the order book's list, so it follows later changes. A test that
    // wants to compare with an earlier state must copy the list first.
    const std::vector<SavedDesign>& entries() const { return store->orderBook().savedDesigns(); }
    // The lookup's result is dereferenced unchecked: the id must belong to an entry that is still
    // in the pane.
    const SavedDesign& entry(const QUuid& id) const { return *savedDesign(*state, id); }
    QImage picture(const QUuid& id) const { return savedDesignPicture(*state, entry(id)); }
    /// Changes the saved designs the way an edit from outside the pane does.
    void editEntries(const std::function<void(std::vector<SavedDesign>&)>& change) {
        // The list can't be changed through entries(), so the change runs on a copy and the whole
        // list is handed back in one call.
        auto records = entries();
        change(records);
        store->orderBook().editSavedDesigns(std::move(records));
    }
    void click(const QUuid& id, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        selectDesignInPane(*state, id, modifiers);
    }
    /// The pane's answer to the design's change, and its automatic update once due.
    void settle() {
        // The order matters: the delay starts with the announcement, so moving the clock first
        // would leave the update pending. The extra 50 ms takes the time clearly past the due
        // moment.
        designSnapshotChanged(*state);
        clock.advance(BuyState::autoUpdateDelayMs + 50);
    }
};

// Runs a table of designs through canAddDesign. Each refused row is built so that one condition is
// missing and the others are met, which ties the refusal to that condition.
TEST_F(DesignsPaneTest, whatMayBeSavedAndAdded) {
    const QUuid frame = addFrame();
    const auto photos = addPhotos({"a.jpg"});
    AlbumTextField name;
    name.title = QStringLiteral("Name");
    // Being required makes this wording a condition for framed products, so the framed rows must
    // fill it in unless the wording is what they test.
    name.required = true;
    AppSettings settings = store->catalogue().settings();
    settings.framedTextFields = {name};
    store->catalogue().setSettings(settings);
    const QString nameKey = json::uuidText(name.id);
    struct Row {
        const char* name;
        std::function<void(BuyState&)> setUp;
        bool may;
    };
    // Sets the photo and the wording in either case. With framed false, the absent frame is
    // therefore the one reason left for a refusal.
    const auto placed = [&](BuyState& s, bool framed) {
        auto d = s.design().single;
        d.placement.imageID = photos[0];
        if (framed) d.frameID = frame;
        s.editDesign([&](BuyDesignSnapshot& edited) { edited.single = d; });
        s.editDesign([&](BuyDesignSnapshot& edited) { edited.framedTextValues = {{nameKey, QStringLiteral("Ada")}}; });
    };
    const std::vector<Row> rows{
        {"a single without a frame", [&](BuyState& s) { placed(s, false); }, false},
        {"a framed single with its photo", [&](BuyState& s) { placed(s, true); }, true},
        {"required wording of spaces blocks a single",
         [&](BuyState& s) {
             // Starts from the design the row above accepts and overwrites the name with two
             // spaces, so wording made of blanks has to count as missing.
             placed(s, true);
             s.editDesign([&](BuyDesignSnapshot& edited) {
                 edited.framedTextValues = {{nameKey, QStringLiteral("  ")}};
             });
         },
         false},
        {"but not a print",
         [&](BuyState& s) {
             // No wording is set here at all. The required field belongs to framed products, so a
             // print with its photo passes without it.
             auto p = s.design().printDesign;
             p.placement.imageID = photos[0];
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = p; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
         },
         true},
        {"wall art with a photo needs no frame",
         [&](BuyState& s) {
             // The same holds for wall art: neither a frame nor the framed wording is given, and
             // one placed photo is enough.
             auto a = s.design().artPanel;
             a.placements = {Placement{photos[0]}};
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = a; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
         },
         true},
        {"a framed collage without a photo",
         [&](BuyState& s) {
             auto c = s.design().collage;
             c.frameID = frame;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.collage = c; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
             // The frame and the wording are both in place, so the refusal can come from the empty
             // collage alone.
             s.editDesign([&](BuyDesignSnapshot& edited) {
                 edited.framedTextValues = {{nameKey, QStringLiteral("Ada")}};
             });
         },
         false},
    };
    for (const Row& row : rows) {
        // Edits pile up on a BuyState, so each row gets a new one. The store with its frame, photo
        // and settings is shared by the rows.
        state = makeState();
        row.setUp(*state);
        EXPECT_EQ(canAddDesign(*state), row.may) << row.name;
    }
}

TEST_F(DesignsPaneTest, addToCartKeepsOneEntryUpToDateAndItsPrice) {
    // The untouched design has neither photo nor frame. The cart takes a line for it all the same,
    // while the pane gets no entry.
    addDesignToCart(*state, shell);
    EXPECT_TRUE(entries().empty()) << "a design that may not be added leaves the pane alone";
    ASSERT_EQ(cart().size(), 1u);

    const QUuid id = saveEntries(1)[0];
    // Plants a price from outside, so that a refresh which also replaced the price would fail the
    // check below.
    editEntries([](auto& records) { records[0].price = 75; });
    auto single = state->design().single;
    single.imageInches = 12;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    // The clock has not moved since the edit, so no delayed update can have run: the refresh has
    // to come from adding to the cart.
    addDesignToCart(*state, shell);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entry(id).design.single, single) << "refreshed";
    EXPECT_EQ(entry(id).price, 75) << "the price is what it was";
    ASSERT_EQ(store->orderBook().savedDesigns().size(), 1u) << "written into the Folio";

    // Removal also clears the current id. With no entry left to refresh, the next add to the cart
    // has to make one with a new id, although the design itself has not changed.
    removeDesignFromPane(*state, id);
    EXPECT_FALSE(state->currentDesignID());
    addDesignToCart(*state, shell);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_NE(entries()[0].id, id) << "a removed entry is saved anew";
}

TEST_F(DesignsPaneTest, editsUpdateTheEntryOnceHalfASecondAfterTheLastAndAnotherProductStartsAnEntry) {
    const QUuid id = saveEntries(1)[0];
    // QImage::cacheKey identifies the image data, so equal keys show that the picture was not
    // drawn again.
    const QImage before = picture(id);
    // The edits are announced at 0 and 300 ms, and the clock stands at 600 when the loop ends.
    // Another 250 puts it 550 ms after the last edit, when the update must have run. A wait
    // counted from the first edit would have ended before 600, so every announcement has to
    // restart it.
    for (double inches : {11.0, 12.0}) {
        auto single = state->design().single;
        single.imageInches = inches;
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
        designSnapshotChanged(*state);
        clock.advance(300);
    }
    EXPECT_EQ(picture(id).cacheKey(), before.cacheKey()) << "not yet";
    clock.advance(250);
    EXPECT_NE(picture(id).cacheKey(), before.cacheKey());
    EXPECT_EQ(entry(id).design.single.imageInches, 12);

    auto print = state->design().printDesign;
    // The print gets its photo while the framed product is still on screen, so it is ready to be
    // saved at the moment the category changes.
    print.placement.imageID = store->photoLibrary().items()[0].id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    // The clock is not moved after this. A new entry is made within the call, whereas changes to
    // an existing entry wait for the delay.
    designSnapshotChanged(*state);
    ASSERT_EQ(entries().size(), 2u) << "the print is an entry of its own, at once";
    EXPECT_EQ(entry(id).design.category, ProductCategory::framed);
    EXPECT_EQ(state->currentDesignID(), entries()[1].id);
}

TEST_F(DesignsPaneTest, anAlbumPrintBoxOrDigitalFilesOnScreenSaveNothingAndTheEditedDesignWaitsForTheReturn) {
    const auto photos = addPhotos({"a.jpg"});
    auto print = state->design().printDesign;
    print.placement.imageID = photos[0];
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
    // Announces the switch and then lets the whole delay pass, so both a save made at once and a
    // delayed one would show in the checks.
    const auto switchTo = [&](ProductCategory category) {
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = category; });
        designSnapshotChanged(*state);
        clock.advance(BuyState::autoUpdateDelayMs + 50);
    };

    switchTo(ProductCategory::album);  // the print could be saved, but it is not what the screen shows
    EXPECT_TRUE(entries().empty()) << "no design saved by itself from the album";
    // The print holds its photo, yet the answer is no: the category on screen decides, not
    // whichever design happens to be complete.
    EXPECT_FALSE(canAddDesign(*state));
    switchTo(ProductCategory::print);
    ASSERT_EQ(entries().size(), 1u);
    const QUuid printEntry = entries()[0].id;
    ASSERT_EQ(state->currentDesignID(), printEntry);

    // The three are shown one after another without going back to the print, so its id must
    // survive several switches and not just one.
    for (const ProductCategory other : {ProductCategory::album, ProductCategory::printBox, ProductCategory::digital}) {
        SCOPED_TRACE(int(other));
        switchTo(other);
        ASSERT_EQ(entries().size(), 1u) << "no card of the other product";
        EXPECT_EQ(entries()[0].design.category, ProductCategory::print);
        EXPECT_EQ(state->currentDesignID(), printEntry) << "the print stays the design being edited";
    }
    switchTo(ProductCategory::print);
    EXPECT_EQ(entries().size(), 1u) << "back on the print: the same entry, no copy";
    EXPECT_EQ(state->currentDesignID(), printEntry);
}

TEST_F(DesignsPaneTest, switchingProductsBackAndForthNeverAddsOrCopiesASavedDesign) {
    const QUuid frame = addFrame();
    const QUuid photo = addPhotos({"a.jpg"})[0];
    // Every product of the pane designed in turn; each becomes an entry by itself.
    const std::vector<ProductKind> paneKinds{ProductKind::single, ProductKind::collage, ProductKind::cluster,
                                             ProductKind::print,  ProductKind::canvas,  ProductKind::artPanel};
    // Each product is saved as soon as it is complete, so the entries come in the order of
    // paneKinds. That is why saved[2] further down is the cluster.
    for (const ProductKind kind : paneKinds) {
        showKind(kind);
        setCurrentFrameID(*state, frame);
        setCurrentPlacement(*state, 0, Placement{.imageID = photo});
        settle();
    }
    ASSERT_EQ(entries().size(), paneKinds.size());
    // A copy, not a reference: the loops below compare the live list with it.
    const std::vector<SavedDesign> saved = entries();
    // Clearing the flag gives a second check. An entry written again with equal content would pass
    // the comparison, but marking the Folio as changed would give it away.
    store->setFolioDirty(false);  // saved

    struct Product {
        const char* name;
        std::function<void()> show;
    };
    std::vector<Product> products;
    for (const ProductKind kind : paneKinds) products.push_back({"pane product", [this, kind] { showKind(kind); }});
    for (const ProductCategory other : {ProductCategory::album, ProductCategory::printBox, ProductCategory::digital})
        products.push_back({"designed elsewhere", [this, other] {
                                state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = other; });
                            }});
    // Six pane products and three others make nine, so the loops cover 81 pairs, including a
    // product followed by itself. The state is not reset between pairs, so the way from one pair
    // to the next is tried as well.
    for (std::size_t from = 0; from < products.size(); ++from) {
        for (std::size_t to = 0; to < products.size(); ++to) {
            SCOPED_TRACE(testing::Message() << "from " << from << " (" << products[from].name << ") to " << to);
            products[from].show();
            settle();
            products[to].show();
            settle();
            ASSERT_EQ(entries().size(), saved.size());
            ASSERT_TRUE(entries() == saved) << "no entry changed";
            ASSERT_FALSE(store->folioDirty()) << "nothing to save";
        }
    }

    // Back on the cluster after the digital files, an edit goes into the cluster's own entry.
    showKind(ProductKind::cluster);
    settle();
    // After all those switches the cluster must have found its own entry again, not the last one
    // opened and not a new one.
    const QUuid clusterEntry = saved[2].id;
    EXPECT_EQ(state->currentDesignID(), clusterEntry);
    auto cluster = state->design().cluster;
    cluster.gapInches = 3;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    settle();
    ASSERT_EQ(entries().size(), saved.size());
    EXPECT_EQ(entry(clusterEntry).design.cluster.gapInches, 3);
}

// Takes a design with a paid option and wording through saving, closing and reopening a Folio,
// beside a copy that lacks both, and uses the price to show which choices are in force.
TEST_F(DesignsPaneTest, aSavedDesignKeepsItsOptionChoicesAndWordingThroughTheFolioFile) {
    AlbumOptionGroup glass;
    glass.title = QStringLiteral("Glass");
    glass.entries = {QStringLiteral("Standard"), QStringLiteral("Museum")};
    glass.prices = {{QStringLiteral("Museum"), 35}};
    glass.defaultEntry = QStringLiteral("Standard");
    AlbumTextField name;
    name.title = QStringLiteral("Name");
    store->catalogue().editSettings([&](AppSettings& s) {
        s.framedRateCard.enabled = true;
        s.framedRateCard.bands = {PriceBand{.upTo = 100, .price = 286}};
        s.framedOptions = {glass};
        s.framedTextFields = {name};
    });
    const QUuid frame = addFrame();
    designSingle(frame, addPhotos({"a.jpg"})[0]);
    state->editDesign([&](BuyDesignSnapshot& edited) {
        edited.framedOptionChoices = {{glass.choiceKey(), QStringLiteral("Museum")}};
    });
    state->editDesign([&](BuyDesignSnapshot& edited) {
        edited.framedTextValues = {{name.valueKey(), QStringLiteral("The Smiths")}};
    });
    // The band gives 286 and Museum adds 35, which makes 321. Standard has no price listed, so the
    // same design costs 286 with it.
    ASSERT_EQ(designPrice(*state), 321);
    saveDesignToPane(*state);
    const QUuid id = *state->currentDesignID();
    // A copy as an older Folio keeps it: no choices or wording stored with it.
    const auto older = [&] {
        // The copy needs an id of its own, or loading by id could not tell the two entries apart.
        SavedDesign copy = entry(id);
        copy.id = QUuid::createUuid();
        copy.design.framedOptionChoices.clear();
        copy.design.framedTextValues.clear();
        return copy;
    }();
    editEntries([&](auto& records) { records.push_back(older); });

    const QString file = root() + QStringLiteral("/Smiths.cvf");
    // Starting a new Folio before opening the file, and a new BuyState after it, keeps the checks
    // from being met by what was still in memory. The ids must come through the file too, since
    // the entries are loaded by them.
    ASSERT_TRUE(store->saveFolio(file));
    store->newFolio();
    ASSERT_TRUE(store->openFolioPackage(file));
    state = makeState();  // the Buy screen of the next visit
    ASSERT_TRUE(loadSavedDesign(*state, id));
    using Texts = std::map<QString, QString>;
    EXPECT_EQ(state->design().framedOptionChoices, (Texts{{glass.choiceKey(), QStringLiteral("Museum")}}));
    EXPECT_EQ(state->design().framedTextValues, (Texts{{name.valueKey(), QStringLiteral("The Smiths")}}));
    EXPECT_EQ(designPrice(*state), 321);

    // Loaded straight after the Museum design on purpose: the empty choices must replace those on
    // screen, or the price would stay at 321 instead of 286.
    ASSERT_TRUE(loadSavedDesign(*state, older.id));
    EXPECT_TRUE(state->design().framedOptionChoices.empty()) << "an older design comes back with the default choices";
    EXPECT_TRUE(state->design().framedTextValues.empty());
    EXPECT_EQ(designPrice(*state), 286);

    // A choice changed while the design is being edited reaches its entry with the next automatic update.
    ASSERT_TRUE(loadSavedDesign(*state, id));
    // Loading made the entry current, so the change is written into it under the same id instead
    // of starting another.
    state->editDesign([&](BuyDesignSnapshot& edited) {
        edited.framedOptionChoices = {{glass.choiceKey(), QStringLiteral("Standard")}};
    });
    designSnapshotChanged(*state);
    clock.advance(BuyState::autoUpdateDelayMs + 50);
    EXPECT_EQ(entry(id).design.framedOptionChoices, (Texts{{glass.choiceKey(), QStringLiteral("Standard")}}));
}

TEST_F(DesignsPaneTest, clicksOpenToggleAndSelectRanges) {
    const auto ids = saveEntries(5);
    // A plain click opens the entry and makes it the anchor. Shift on ids[1] then picks everything
    // between the two, ids[1] to ids[4], although the anchor lies below the entry clicked.
    click(ids[4]);
    EXPECT_EQ(state->session().compareSelectAnchor(), ids[4]);
    click(ids[1], Qt::ShiftModifier);
    EXPECT_EQ(state->session().compareSelection(), (IdSet{ids[1], ids[2], ids[3], ids[4]}));
    EXPECT_TRUE(state->session().showCompare());
    EXPECT_EQ(state->currentDesignID(), ids[4]) << "a range leaves the design on screen";

    click(ids[0]);  // while the comparison shows: opens, whatever is held
    EXPECT_EQ(state->session().compareSelection(), IdSet{ids[0]});
    EXPECT_FALSE(state->session().showCompare());
    EXPECT_EQ(state->currentDesignID(), ids[0]);

    // Continues from the plain click above, which left ids[0] as the whole selection; toggling it
    // leaves nothing to compare.
    click(ids[0], Qt::ControlModifier);
    EXPECT_TRUE(state->session().compareSelection().isEmpty()) << "the only selected entry is toggled off";
    EXPECT_FALSE(state->session().showCompare());

    state->session().setCompareSelectAnchor(std::nullopt);
    // Shift asks for a range, but without an anchor there is none to build, so the click is
    // handled by what remains: control toggles, and no other modifier opens.
    click(ids[2], Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(state->session().compareSelection(), IdSet{ids[2]}) << "shift without an anchor: control toggles";
    // Cleared again so that the outcome doesn't depend on whether the toggle before it set an
    // anchor.
    state->session().setCompareSelectAnchor(std::nullopt);
    click(ids[3], Qt::ShiftModifier);
    EXPECT_EQ(state->currentDesignID(), ids[3]) << "shift without an anchor opens";
}

TEST_F(DesignsPaneTest, removalUpdatesTheComparisonAndForgetsTheEditedEntry) {
    const auto ids = saveEntries(3);
    // Three are picked. The first removal leaves two and the comparison stays; the second leaves
    // one, which is too few, so it closes.
    state->session().setCompareSelection({ids[0], ids[1], ids[2]});
    removeDesignFromPane(*state, ids[0]);
    EXPECT_TRUE(state->session().showCompare()) << "two stay picked";
    removeDesignFromPane(*state, ids[1]);
    EXPECT_FALSE(state->session().showCompare());

    designSnapshotChanged(*state);  // nothing to update yet: the design is the entry's
    auto single = state->design().single;
    single.imageInches = 9;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    designSnapshotChanged(*state);
    // Makes sure an update is really waiting; without that, the check after the removal would
    // prove nothing.
    EXPECT_TRUE(state->autoUpdatePending());
    // This is the entry the waiting update was meant for, so its id and the wait are dropped
    // together, while the edited design stays on screen.
    removeDesignFromPane(*state, ids[2]);
    EXPECT_FALSE(state->currentDesignID());
    EXPECT_FALSE(state->autoUpdatePending());
    EXPECT_EQ(state->design().single, single) << "the designer keeps its design";
    EXPECT_TRUE(store->orderBook().savedDesigns().empty());
}

// Being complete is normally enough for a shown product to save itself. A removal suspends that
// for the removed design until it is edited or added to the cart.
TEST_F(DesignsPaneTest, aRemovedDesignStaysRemovedWhenItsProductIsShownAgainUntilItIsEdited) {
    const QUuid frame = addFrame();
    const QUuid photo = addPhotos({"a.jpg"})[0];
    const auto show = [&](ProductKind kind) {
        showKind(kind);
        settle();
    };
    // A print, then a framed single, each saved by itself once it holds its photo.
    show(ProductKind::print);
    setCurrentPlacement(*state, 0, Placement{.imageID = photo});
    settle();
    show(ProductKind::single);
    setCurrentFrameID(*state, frame);
    setCurrentPlacement(*state, 0, Placement{.imageID = photo});
    settle();
    ASSERT_EQ(entries().size(), 2u);
    const QUuid printEntry = entries()[0].id;
    const QUuid singleEntry = entries()[1].id;
    ASSERT_EQ(state->currentDesignID(), singleEntry);

    // The single, being edited, removed with ×; the print, not being edited, too.
    removeDesignFromPane(*state, singleEntry);
    removeDesignFromPane(*state, printEntry);
    // Print and single are each shown twice, with the collage in between. The collage was never
    // given a photo, so it can't add an entry either.
    for (const ProductKind kind :
         {ProductKind::print, ProductKind::single, ProductKind::collage, ProductKind::single, ProductKind::print}) {
        show(kind);
        EXPECT_TRUE(entries().empty()) << "shown again, kind " << int(kind) << ": nothing comes back";
        EXPECT_FALSE(state->currentDesignID());
    }

    // An edit makes it a design of its own, which saves itself as any does; Add to Cart saves on request.
    show(ProductKind::single);
    auto single = state->design().single;
    single.imageInches = 12;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    settle();
    ASSERT_EQ(entries().size(), 1u) << "the edited single";
    EXPECT_EQ(entries()[0].design.single.imageInches, 12);
    // Editing the single lifts the hold for the single alone: the print, still unedited, is shown
    // and does not return.
    show(ProductKind::print);
    EXPECT_EQ(entries().size(), 1u);
    addDesignToCart(*state, shell);
    ASSERT_EQ(entries().size(), 2u) << "the print added to the cart";
    EXPECT_EQ(entries()[1].design.category, ProductCategory::print);
}

TEST_F(DesignsPaneTest, picturesAreKeptOnlyForTheRecordsTheOrderBookHolds) {
    const auto ids = saveEntries(2);
    const QImage edited = picture(ids[1]);
    // The last entry saved, ids[1], is the current one, so that is what gets duplicated, and the
    // copy becomes current in its place.
    duplicateDesignInPane(*state);
    const QUuid copy = *state->currentDesignID();
    EXPECT_EQ(picture(copy).cacheKey(), edited.cacheKey()) << "the copy shows the same picture, not drawn again";
    // Two entries and the copy make three, although this test never asked for the picture of
    // ids[0].
    EXPECT_EQ(designsPane->size(), 3u);

    removeDesignFromPane(*state, ids[1]);
    EXPECT_EQ(designsPane->size(), 2u) << "a removed design takes its picture along";
    // Replaces the list in the order book directly, without removeDesignFromPane, so the pane has
    // to follow the order book itself.
    store->orderBook().setSavedDesigns({});
    EXPECT_EQ(designsPane->size(), 0u) << "so do the designs of a Folio closed";
}

TEST_F(DesignsPaneTest, anEntrysSizeIsItsOwnElseReadFromItsText) {
    SavedDesign item;
    item.sizeText = QStringLiteral("40.6 × 50.8cm");
    // 40.6 cm divided by 2.54 is 15.98 inches and 50.8 cm is 20, which the tolerance of 0.02
    // allows for.
    const auto cm = outerSizeInches(item, LengthUnit::centimetres);
    ASSERT_TRUE(cm);
    EXPECT_NEAR(cm->width(), 16.0, 0.02);
    EXPECT_NEAR(cm->height(), 20.0, 0.02);
    // The same text read as inches gives 40.6 by 50.8: the unit passed in decides, not the one
    // written in the text.
    EXPECT_EQ(outerSizeInches(item, LengthUnit::inches), QSizeF(40.6, 50.8));
    // A side of zero makes the text no usable size, so the result is empty.
    item.sizeText = QStringLiteral("0 × 12in");
    EXPECT_FALSE(outerSizeInches(item, LengthUnit::inches));
    // The stored sides are already in inches. They are returned as they are, whatever the unit,
    // and the text, still unusable here, no longer matters.
    item.outerW = 20;
    item.outerH = 16;
    EXPECT_EQ(outerSizeInches(item, LengthUnit::millimetres), QSizeF(20, 16)) << "a stored size wins";
}

// A size a little too wide for a narrow row is drawn in type a little smaller, not at once in the least type
// (the application's fonts are sized in pixels, which a size in points would pass over).
TEST_F(DesignsPaneTest, aSizeALittleTooWideForItsRowIsDrawnALittleSmaller) {
    ComparedProduct item;
    item.sizeText = QStringLiteral("22.1 × 25.3in");
    DesignPaneCell cell(item, false);
    // Wide enough for the text to be drawn in its full type, which gives the font to measure and
    // compare with.
    cell.resize(400, cell.sizeHint().height());
    const QFont whole = cell.drawnSizeFont();
    const int needed = QFontMetrics(whole).horizontalAdvance(item.sizeText);
    // Leaves 95% of the width the text needs. If it needs 100, the cell becomes 107 wide and 95
    // remain between the margins.
    cell.resize(int(needed * 0.95) + 12, cell.height());  // 6 either side

    const QFont fitted = cell.drawnSizeFont();
    // QFont::pixelSize gives -1 for a font sized in points, so this also fails if the fitted font
    // is not sized in pixels.
    EXPECT_GT(fitted.pixelSize(), 7);
    EXPECT_LT(fitted.pixelSize(), whole.pixelSize());
    // The full text must remain: the row makes it fit by its type and doesn't cut it short.
    EXPECT_EQ(cell.drawnSizeText(), item.sizeText);
}

TEST_F(DesignsPaneTest, thePaneShowsItsRowsAndComparesAllFromTwo) {
    // Built while there are no entries, so every row checked below has to come from the pane
    // following the order book.
    DesignsPaneView pane(*state);
    const auto ids = saveEntries(1);
    EXPECT_FALSE(pane.compareAllButton()->isEnabled());
    ASSERT_NE(pane.cell(ids[0]), nullptr);
    EXPECT_TRUE(pane.cell(ids[0])->picked());
    EXPECT_EQ(DesignPaneCell::dragText(ids[0]), QStringLiteral("design:") + json::uuidText(ids[0]));

    // The second save becomes the current design, so the first row loses its mark, and two entries
    // are enough to compare.
    saveEntries(1);
    EXPECT_TRUE(pane.compareAllButton()->isEnabled());
    EXPECT_FALSE(pane.cell(ids[0])->picked());
    // Held to check by address that the row is still the same widget after the edit.
    DesignPaneCell* kept = pane.cell(ids[0]);
    editEntries([](auto& records) { records[0].price = 99; });  // price and title alone do not redraw a row
    EXPECT_TRUE(kept->shows(shownDesign(*state, entry(ids[0])), false));
    EXPECT_EQ(pane.cell(ids[0]), kept);

    auto print = state->design().printDesign;  // a print of its own becomes a third entry
    print.placement.imageID = store->photoLibrary().items()[0].id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    // designSnapshotChanged is not called here. The edits are picked up once the event loop has
    // run, and the new entry appears without moving the clock.
    QCoreApplication::processEvents();
    ASSERT_EQ(entries().size(), 3u);
    pane.cell(ids[0])->tapped(Qt::NoModifier);  // opening a framed entry again makes no entry of its own
    QCoreApplication::processEvents();
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(state->currentDesignID(), ids[0]);
    EXPECT_EQ(state->design().category, ProductCategory::framed);

    pane.compareAllButton()->click();
    // The comparison shows while nothing is picked: comparing all leaves the selection empty and
    // does not fill it with every id.
    EXPECT_TRUE(state->session().showCompare());
    EXPECT_TRUE(state->session().compareSelection().isEmpty());
}

}  // namespace
}  // namespace corvane::test
