/*
 * Checks that the photo and cart list models pass on store changes as row-level signals: edits as
 * changed rows, reorders as moves or a layout change, and no model reset in the tests that look
 * for one. The store is changed, the model under test follows, and ModelSignals tallies what the
 * model announces while QAbstractItemModelTester ends the run on an inconsistent one. Each model
 * is built once the store has its starting content, and the counter after the model, so only the
 * changes under test are counted. In the longer tests clear() separates one phase from the next.
 */
#include "store/core/StoreFixture.h"
#include "store/lists/CartLineModel.h"
#include "store/lists/PhotoListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <map>
#include <random>
#include <set>

namespace corvane::test {
namespace {

using store::CartLineModel;
using store::PhotoListModel;

/// Counts what a model announced: changed rows (by row number at the time), and how many structural changes of
/// each kind.
struct ModelSignals {
    // The lambdas capture this, so the counter has to stay at one address for as long as the model
    // may emit. A copy would not be counted into.
    explicit ModelSignals(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            // Both corners of dataChanged are inclusive: a signal from row 4 to row 6 adds 4, 5
            // and 6.
            for (int row = a.row(); row <= b.row(); ++row) changedRows.insert(row);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++inserts; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++removals; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++moves; });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { ++layouts; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    // Leaves out dataChanged, so a pure edit gives 0 here and a single move gives 1.
    int structural() const { return inserts + removals + moves + layouts + resets; }
    // Assigns over the same object, from a temporary that is connected to nothing. The connections
    // made in the public constructor still point here and go on counting from zero.
    void clear() { *this = ModelSignals(); }

    // A set, so a row announced twice counts once; comparing it with the expected rows shows
    // missing and surplus rows, but not repeats.
    std::set<int> changedRows;
    int inserts = 0, removals = 0, moves = 0, layouts = 0, resets = 0;

private:
    ModelSignals() = default;
};

class ListModelTest : public StoreTest {
protected:
    // Starter content is seeded while the document is constructed, so it has to be turned off
    // before makeDocument().
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
    }
    // The document is flushed and destroyed before the base fixture tears down what lies beneath
    // it.
    void TearDown() override {
        store->flushPendingSave();
        store.reset();
        StoreTest::TearDown();
    }

    /// `count` photos named "p1.jpg" …, decision yes, with no files behind them.
    static std::vector<ImageItem> photos(int count) {
        // Only name and decision are set. The tests tell photos apart by id, and that comes from
        // constructing each element.
        std::vector<ImageItem> result(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            result[static_cast<std::size_t>(i)].filename = QStringLiteral("p%1.jpg").arg(i + 1);
            result[static_cast<std::size_t>(i)].decision = Decision::yes;
        }
        return result;
    }
    template <class Model>
    static std::vector<QUuid> rowIDs(const Model& model) {
        std::vector<QUuid> ids;
        for (const auto& row : model.rows()) ids.push_back(row.id);
        return ids;
    }

    // Models are locals of the test bodies, which end before TearDown() resets this, so no model
    // outlives the store it was built on.
    std::unique_ptr<store::FolioDocument> store;
};

TEST_F(ListModelTest, aDecisionOnFiveHundredOfThreeThousandPhotosRepaintsThoseRowsOnly) {
    store->photoLibrary().setItems(photos(3000));
    PhotoListModel model(store->photoLibrary());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelSignals seen(model);
    QSignalSpy itemsChanged(&store->photoLibrary(), &store::PhotoLibrary::itemsChanged);

    // Shuffling all 3000 row numbers and keeping the first 500 gives distinct, scattered rows. The
    // fixed seed repeats the generator's sequence from run to run.
    std::vector<int> rows(3000);
    std::iota(rows.begin(), rows.end(), 0);
    std::shuffle(rows.begin(), rows.end(), std::mt19937(13));
    rows.resize(500);
    std::vector<QUuid> chosen;
    for (int row : rows) chosen.push_back(store->photoLibrary().items()[static_cast<std::size_t>(row)].id);
    // Sorted into a set because the ids are passed in shuffled order, while the rows are compared
    // regardless of order.
    const std::set<int> expectedRows(rows.begin(), rows.end());

    store->photoLibrary().setDecision(Decision::no, chosen);
    EXPECT_EQ(itemsChanged.count(), 1);
    EXPECT_EQ(seen.changedRows, expectedRows);
    EXPECT_EQ(seen.structural(), 0);
    for (int row : rows) EXPECT_EQ(model.data(model.index(row), PhotoListModel::DecisionRole), int(Decision::no));
    // All 500 changes make up a single undo step, which is why one undoDecision() below brings
    // every row back.
    EXPECT_EQ(store->undoStack().count(), 1);

    seen.clear();
    itemsChanged.clear();
    EXPECT_TRUE(store->photoLibrary().undoDecision());
    EXPECT_EQ(itemsChanged.count(), 1);
    EXPECT_EQ(seen.changedRows, expectedRows);
    EXPECT_EQ(seen.structural(), 0);
    EXPECT_TRUE(std::all_of(store->photoLibrary().items().begin(), store->photoLibrary().items().end(),
                            [](const ImageItem& p) { return p.decision == Decision::yes; }));
    // The undone step leaves the stack altogether instead of waiting there for a redo.
    EXPECT_EQ(store->undoStack().count(), 0);
}

TEST_F(ListModelTest, rowsFollowEveryKindOfChangeWithoutAReset) {
    // Each row: the photos before and after, by letter; a letter in `edited` comes back with another decision.
    struct Row {
        const char* before;
        const char* after;
        const char* edited;
        int inserts, removals, moves, layouts;
    };
    // Signals are counted by run, not by row: inserting X and Y side by side is 1 insert, while
    // removing B and D from ABCDEF is 2 removals because C stays between them. Moves are counted
    // by photo: reversing ABCDE takes 4, as one photo can stay put and the others go round it. In
    // ABCD to BXDA, C is removed, X inserted and A moved behind D, which is also edited.
    const Row rows[] = {
        {"ABCD", "ABXYCD", "", 1, 0, 0, 0}, {"ABCD", "AD", "", 0, 1, 0, 0},   {"ABCDEF", "ACEF", "", 0, 2, 0, 0},
        {"ABCD", "DABC", "", 0, 0, 1, 0},   {"ABCD", "BCDA", "", 0, 0, 1, 0}, {"ABCDE", "EDCBA", "", 0, 0, 4, 0},
        {"ABCD", "BXDA", "D", 1, 1, 1, 0},  {"ABCD", "", "", 0, 1, 0, 0},     {"", "ABC", "", 1, 0, 0, 0},
        {"ABC", "ABC", "B", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        std::map<char, ImageItem> byLetter;
        // The map holds one photo per letter, so a letter has the same id before and after and
        // counts as the same photo. The edit is made on the copy in the list, so the photo in the
        // map keeps its decision.
        const auto list = [&](const char* letters, const char* edited) {
            std::vector<ImageItem> items;
            for (const char* c = letters; *c; ++c) {
                ImageItem& photo = byLetter[*c];
                photo.filename = QString(QLatin1Char(*c));
                items.push_back(photo);
                if (std::strchr(edited, *c)) items.back().decision = Decision::maybe;
            }
            return items;
        };
        // Set before the model exists, so this change is not among the signals counted.
        store->photoLibrary().setItems(list(row.before, ""));
        PhotoListModel model(store->photoLibrary());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ModelSignals seen(model);
        store->photoLibrary().setItems(list(row.after, row.edited));

        const std::string what = std::string(row.before) + " → " + row.after;
        EXPECT_EQ(model.rows(), store->photoLibrary().items()) << what;
        EXPECT_EQ(seen.inserts, row.inserts) << what;
        EXPECT_EQ(seen.removals, row.removals) << what;
        EXPECT_EQ(seen.moves, row.moves) << what;
        EXPECT_EQ(seen.layouts, row.layouts) << what;
        EXPECT_EQ(seen.resets, 0) << what;
        // Being moved or inserted must not mark a row as changed; only the edited letters may show
        // up here.
        EXPECT_EQ(seen.changedRows.size(), std::strlen(row.edited)) << what;
    }
}

TEST_F(ListModelTest, randomChangesEndInTheSourceOrderWithSelectionFollowingItsPhoto) {
    std::mt19937 random(7);
    std::vector<ImageItem> pool = photos(120);
    // Half of the pool starts in the list; the other half supplies photos to insert later.
    store->photoLibrary().setItems({pool.begin(), pool.begin() + 60});
    PhotoListModel model(store->photoLibrary());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelSignals seen(model);
    for (int round = 0; round < 200; ++round) {
        std::vector<ImageItem> next = store->photoLibrary().items();
        std::shuffle(pool.begin(), pool.end(), random);
        // Some rounds only move a few rows, others reorder everything (one layout change).
        const int swaps = round % 3 == 0 ? 60 : static_cast<int>(random() % 4);
        for (int s = 0; s < swaps && next.size() > 1; ++s)
            std::swap(next[random() % next.size()], next[random() % next.size()]);
        // Even rounds drop one photo, so the followed row sometimes disappears and the
        // invalid-index branch below gets its turn.
        if (round % 2 == 0 && !next.empty())
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(random() % next.size()));
        for (const ImageItem& candidate : pool) {
            // Caps the list at 80 rows and takes about one candidate in eight, so the list keeps
            // changing without growing to the whole pool.
            if (next.size() >= 80 || random() % 8 != 0) continue;
            // An id may occur only once in the list, since rows are matched by id. The position is
            // drawn from size() + 1 places so that appending is possible too.
            if (std::none_of(next.begin(), next.end(), [&](const ImageItem& p) { return p.id == candidate.id; }))
                next.insert(next.begin() + static_cast<std::ptrdiff_t>(random() % (next.size() + 1)), candidate);
        }
        if (!next.empty()) next[random() % next.size()].isFavorite ^= true;

        // A persistent index is what a view's selection rests on. It is taken before the change,
        // along with the id, so that afterwards the two can be compared.
        const QPersistentModelIndex followed =
            model.rowCount() > 0 ? model.index(int(random() % model.rowCount())) : QModelIndex();
        const QUuid followedID = followed.isValid() ? followed.data(PhotoListModel::IdRole).toUuid() : QUuid();
        store->photoLibrary().setItems(next);

        ASSERT_EQ(model.rows(), store->photoLibrary().items()) << round;
        if (!followed.isValid()) continue;
        const bool kept = std::any_of(next.begin(), next.end(), [&](const ImageItem& p) { return p.id == followedID; });
        if (kept)
            EXPECT_EQ(followed.data(PhotoListModel::IdRole).toUuid(), followedID) << round;
        else
            EXPECT_FALSE(followed.isValid()) << round;
    }
    // The counts run over all 200 rounds, so these two checks prove that the random changes
    // reached both ways of reordering.
    EXPECT_GT(seen.moves, 0) << "single-row moves were exercised";
    EXPECT_GT(seen.layouts, 0) << "whole reorders were exercised";
    EXPECT_EQ(seen.resets, 0);
}

TEST_F(ListModelTest, showOrderRowsMoveWithADrag) {
    store->photoLibrary().setItems(photos(5));
    std::vector<QUuid> ids;
    for (const ImageItem& p : store->photoLibrary().items()) ids.push_back(p.id);
    store->photoLibrary().setShuffledOrder({ids[4], ids[3], ids[2], ids[1], ids[0]});
    PhotoListModel model(store->photoLibrary(), PhotoListModel::Order::show);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rowIDs(model), (std::vector<QUuid>{ids[4], ids[3], ids[2], ids[1], ids[0]}));
    ModelSignals seen(model);

    // Puts ids[0] directly in front of ids[3]: 4 3 2 1 0 becomes 4 0 3 2 1, which is one move and
    // nothing else.
    store->photoLibrary().moveInShowOrder(ids[0], ids[3]);
    EXPECT_EQ(rowIDs(model), (std::vector<QUuid>{ids[4], ids[0], ids[3], ids[2], ids[1]}));
    EXPECT_EQ(seen.moves, 1);
    EXPECT_EQ(seen.structural(), 1);

    seen.clear();
    store->photoLibrary().toggleFavorite(ids[2]);
    // The row is the place in show order, not in the photo list: ids[2] now stands fourth, so row
    // 3.
    EXPECT_EQ(seen.changedRows, (std::set<int>{3}));
    EXPECT_EQ(seen.structural(), 0);

    // p1 to p5 sort by name into the order they were created in, whatever the show order says.
    PhotoListModel byName(store->photoLibrary(), PhotoListModel::Order::fileName);
    EXPECT_EQ(rowIDs(byName), ids);
}

TEST_F(ListModelTest, cartLinesChangeRowByRow) {
    CustomerOrder first, second;
    for (const char* title : {"Print", "Canvas", "Album"}) {
        CartItem line;
        line.title = QString::fromLatin1(title);
        first.cart.push_back(line);
    }
    second.cart.push_back(CartItem{});
    store->orderBook().setOrders({first, second});
    store->orderBook().setActiveOrderID(first.id);
    CartLineModel model(store->orderBook());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 3);
    ModelSignals seen(model);

    // The local orders still hold the ids of their lines, so they serve as handles after the book
    // has been given its orders.
    store->orderBook().setCartLineTitle(QStringLiteral("Big canvas"), first.cart[1].id);
    EXPECT_EQ(seen.changedRows, (std::set<int>{1}));
    EXPECT_EQ(model.data(model.index(1)).toString(), QStringLiteral("Big canvas"));

    seen.clear();
    // Moves Album in front of Print, so it becomes row 0; Print is then removed by id, not by row.
    store->orderBook().moveCartLine(first.cart[2].id, first.cart[0].id);
    EXPECT_EQ(model.line(0).title, QStringLiteral("Album"));
    EXPECT_EQ(seen.moves, 1);
    EXPECT_EQ(seen.structural(), 1);

    seen.clear();
    store->orderBook().removeCartLine(first.cart[0].id);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(seen.removals, 1);
    EXPECT_EQ(seen.structural(), 1);

    // Switching orders swaps the whole content of the model. Only the result is checked here, not
    // which signals announce it.
    store->orderBook().selectOrder(second.id);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.line(0).id, second.cart[0].id);
}

}  // namespace
}  // namespace corvane::test
