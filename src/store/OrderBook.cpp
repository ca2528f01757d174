// The active order's cart lines, payments, customer fields and totals. Every edit works on a copy of the
// active order and publishes `orders` once, so every view of the order redraws from the same state.
#include "store/OrderBook.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include "store/cart/CartLines.h"
#include "store/cart/OrderTotals.h"
#include "store/cart/PictureJobs.h"
#include "store/core/AtomicFile.h"
#include "store/core/SaveQueue.h"
#include "store/folio/StoreFiles.h"

#include "jobs/Job.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace corvane::store {
namespace {

/// Deletes a cart picture that no line takes (only a file of the cart folder).
void removeCartPicture(const QString& path) { CartItem{.thumbnailPath = path}.removeThumbnailFile(); }

/// What "Clear cart" empties: the lines, the payments and the adjustment.
void emptyCart(CustomerOrder& order) {
    // Only the records go here. The picture files of the lines stay on disk until the caller
    // passes the orders as they were before to removeUnnamedPictures.
    order.cart.clear();
    order.payments.clear();
    order.priceAdjustment = 0;
}

}  // namespace

OrderBook::OrderBook(FolioDocument& document) : m_document(document), m_pictureJobs(std::make_unique<PictureJobs>()) {
    // Pushed straight into the list, before the connection below is made and without setOrders, so
    // construction announces nothing.
    m_orders.push_back(CustomerOrder{});
    // A line removed, or the orders replaced, takes its picture still waiting for the disk with it.
    connect(this, &OrderBook::ordersChanged, this, [this] {
        // The slot runs inside the emit, so a kept picture of a removed line is forgotten before
        // setOrders returns. The check spares the scan on ordinary edits, when no picture waits.
        if (!m_unwrittenPictures.empty()) dropUnwrittenPicturesOfGoneLines();
    });
}

// Defined here because the header only forward-declares PictureJobs, and destroying the unique_ptr
// needs the complete type.
OrderBook::~OrderBook() = default;

// ---- published setters: store, then announce -----------------------------------------------------------

void OrderBook::setOrders(std::vector<CustomerOrder> orders) {
    // The whole list is replaced, so a reference taken earlier from orders() or activeOrder() must
    // not be used after this call.
    m_orders = std::move(orders);
    Q_EMIT ordersChanged();
}

void OrderBook::setActiveOrderID(std::optional<QUuid> id) {
    // The line added last belongs to the customer who was active: the cart opened for another shows none.
    if (id != m_activeOrderID) m_newestLine.reset();
    // The id is not checked against the orders: one that names none is kept, and activeOrderIndex
    // then falls back to 0. Setting the same id again still emits, but leaves the newest line
    // alone.
    m_activeOrderID = id;
    Q_EMIT activeOrderIDChanged();
}

void OrderBook::setCustomerNickname(QString nickname) {
    m_customerNickname = std::move(nickname);
    Q_EMIT customerNicknameChanged();
}

void OrderBook::setSavedDesigns(std::vector<SavedDesign> designs) {
    m_savedDesigns = std::move(designs);
    Q_EMIT savedDesignsChanged();
    Q_EMIT savedDesignsReplaced();
}

namespace {

/// Everything a saved design keeps in the Folio, where SavedDesign's own == compares what the pane shows.
bool sameRecords(const std::vector<SavedDesign>& a, const std::vector<SavedDesign>& b) {
    // With both ends given, lists of different lengths are unequal instead of being read past the
    // shorter one. Order counts too: the same designs rearranged are a change to save.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SavedDesign& x, const SavedDesign& y) {
        return x == y && x.design == y.design && x.outerW == y.outerW && x.outerH == y.outerH;
    });
}

}  // namespace

void OrderBook::editSavedDesigns(std::vector<SavedDesign> designs) {
    // Compared before the move below, which overwrites the old list and empties the new one.
    const bool changed = !sameRecords(m_savedDesigns, designs);
    m_savedDesigns = std::move(designs);
    // Announced either way: a picture drawn again under its old name is shown anew.
    Q_EMIT savedDesignsChanged();
    if (changed) m_document.folioChanged();
}

bool OrderBook::hasCartItems() const {
    return std::any_of(m_orders.begin(), m_orders.end(), [](const CustomerOrder& o) { return !o.cart.empty(); });
}

void OrderBook::removeUnnamedPictures(const std::vector<CustomerOrder>& before) const {
    // Every path still in use, in any order. Both sides are cleaned before comparing, so
    // "cart/./a.png" and "cart/a.png" count as one file and a picture in use is not deleted for
    // being spelled differently.
    QSet<QString> named;
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart)
            if (!line.thumbnailPath.isEmpty()) named.insert(QDir::cleanPath(line.thumbnailPath));
    // m_orders must already hold the edited orders when this runs. If the edit was refused, each
    // path of `before` is still named and no file goes.
    for (const CustomerOrder& order : before)
        for (const CartItem& line : order.cart)
            if (!line.thumbnailPath.isEmpty() && !named.contains(QDir::cleanPath(line.thumbnailPath)))
                line.removeThumbnailFile();
}

bool OrderBook::editActiveOrder(const std::function<bool(CustomerOrder&)>& edit) {
    // The edit works on this copy, so returning early below discards whatever it did and leaves
    // the published orders untouched.
    auto orders = m_orders;
    // Every Folio keeps at least one order; should none be there, the edit makes the first again rather
    // than being lost.
    if (orders.empty()) orders.emplace_back();
    // Taken from m_orders, which is still the old list. When that is empty the index must be 0,
    // the place of the order just added to the copy.
    const auto index = m_orders.empty() ? std::size_t{0} : static_cast<std::size_t>(activeOrderIndex());
    // An order beyond the limits would be written to the Folio and refused when read back: such an edit
    // (a line built from prices no studio means) is not taken.
    IdSet before;
    for (const CartItem& line : orders[index].cart) before.insert(line.id);
    // An edit that returns false is dropped without checking the limits; one that returns true can
    // still be refused by them. Callers therefore have to use this function's result, not their
    // own lambda's, to know whether the orders changed.
    if (!edit(orders[index]) || !withinLimits(orders[index])) return false;
    const std::vector<CartItem>& cart = orders[index].cart;
    // The search runs from the back for an id that was not there before. With lines A and B before
    // and A, B, C, D after, it finds D. A removal, a move or a change to an existing line finds
    // nothing and keeps the earlier newest line.
    const auto added =
        std::find_if(cart.rbegin(), cart.rend(), [&](const CartItem& line) { return !before.contains(line.id); });
    // Set before the orders are published, so a listener of ordersChanged can already take it.
    if (added != cart.rend()) m_newestLine = added->id;
    setOrders(std::move(orders));
    return true;
}

bool OrderBook::editCartLine(QUuid lineID, const std::function<void(CartItem&)>& edit) {
    return editActiveOrder([&](CustomerOrder& order) {
        const auto line =
            std::find_if(order.cart.begin(), order.cart.end(), [&](const CartItem& l) { return l.id == lineID; });
        if (line == order.cart.end()) return false;
        const CartItem before = *line;
        edit(*line);
        // CartItem's == decides whether anything changed. When it finds no difference,
        // editActiveOrder throws the copy away and the caller marks nothing.
        return !(*line == before);
    });
}

IdSet OrderBook::orderedImageIDs() const {
    IdSet ids;
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart)
            for (const QUuid& id : line.imageIDs) ids.insert(id);
    return ids;
}

void OrderBook::addCartLines(std::vector<CartItem> lines) {
    if (lines.empty()) return;
    editActiveOrder([&](CustomerOrder& order) {
        // The lines are moved out, so a caller that needs their ids afterwards has to copy them
        // first, as the overload below does.
        for (CartItem& line : lines) order.cart.push_back(std::move(line));
        return true;
    });
    m_document.folioChanged();
}

void OrderBook::addCartLines(std::vector<CartItem> lines, std::vector<CartPictureFile> pictures) {
    // Makes the two lists equally long, so the indexing below stays in range: missing pictures
    // become empty ones and surplus ones are dropped.
    pictures.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].thumbnailPath = pictures[i].isWritten() ? pictures[i].path : QString();
    // Noted before the lines are moved into the cart; the pictures that failed to write are
    // matched to their lines by these ids.
    std::vector<QUuid> ids;
    for (const CartItem& line : lines) ids.push_back(line.id);
    addCartLines(std::move(lines));
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (pictures[i].isUnwritten()) takeDrawnPicture(ids[i], std::move(pictures[i]));
}

// ---- pictures written by jobs -------------------------------------------------------------------------

std::shared_ptr<jobs::Job> OrderBook::addCartLineWithPicture(CartItem line, PictureWriter write) {
    // Read before `line` is moved away; it is the only link between the running job and its line,
    // which may be moved, edited or removed meanwhile.
    const QUuid id = line.id;
    // placeCartPicture fills only a line whose path is empty, so a path left here would make the
    // new picture be deleted on arrival.
    line.thumbnailPath.clear();
    addCartLines({std::move(line)});
    auto job = jobs::start(
        this, [write = std::move(write)](jobs::Job&) { return write(); },
        [this, id, folio = m_pictureJobs->folio()](CartPictureFile picture) {
            // `folio` was captured when the job started, not when it ended. Of the two functions
            // handed over, the first gives the picture to its line and the second deletes the file
            // if that Folio has closed.
            m_pictureJobs->arrived(
                folio, [this, id, picture] { takeDrawnPicture(id, picture); },
                [path = picture.path] { removeCartPicture(path); });
        });
    trackPicture(job);
    return job;
}

std::shared_ptr<jobs::Job> OrderBook::drawDesignPicture(QUuid designID, const QString& name,
                                                        std::function<QImage()> draw,
                                                        std::function<void(QImage)> show) {
    // A name that is not a bare file name leaves the target empty: nothing is staged, but the
    // picture is still drawn and can be shown.
    const QString target = platform::fileInFolder(platform::DataFolders::designsFolder(), name).value_or(QString());
    // Numbers this drawing among those of the same file name; endDrawing below uses the number to
    // tell whether a newer one has been started.
    const std::uint64_t drawing = m_pictureJobs->startDrawing(name);
    struct Drawn {
        QImage picture;
        std::optional<StagedDesignPicture> file;
    };
    auto job = jobs::start(
        this,
        [draw = std::move(draw), target](jobs::Job&) {
            Drawn drawn{draw(), std::nullopt};
            // The worker only stages the file. Whether it may replace the target is known on the
            // main thread alone, once the newest drawing and the design's presence have been
            // checked.
            if (!target.isEmpty()) drawn.file = stageDesignPicture(drawn.picture, target);
            return drawn;
        },
        [this, designID, name, drawing, folio = m_pictureJobs->folio(), show = std::move(show)](Drawn drawn) {
            // Drawings of one file end in any order: only the newest may become the file, so that an older one
            // ending last cannot put back what the design no longer looks like.
            const bool newest = m_pictureJobs->endDrawing(name, drawing);
            const auto drop = [file = drawn.file] {
                if (file) discardDesignPicture(*file);
            };
            m_pictureJobs->arrived(
                folio,
                [this, newest, designID, drawn, drop, show] {
                    // Checked when the picture arrives, not when the job ends, because a design
                    // can be removed while the picture is held.
                    const bool kept = std::any_of(m_savedDesigns.begin(), m_savedDesigns.end(),
                                                  [&](const SavedDesign& d) { return d.id == designID; });
                    if (!newest || !kept) return drop();
                    // The file is put in place before `show` runs, so a view that reads it from
                    // disk in response does not find the older picture.
                    if (drawn.file) commitDesignPicture(*drawn.file);
                    if (!drawn.picture.isNull() && show) show(drawn.picture);
                },
                drop);
        });
    trackPicture(job);
    return job;
}

void OrderBook::holdPicturesForOpen() { m_pictureJobs->holdForOpen(); }

void OrderBook::openEnded(bool replaced) { m_pictureJobs->openEnded(replaced); }

void OrderBook::placeCartPicture(QUuid lineID, const QString& path) {
    // An empty path stands for no picture; the line simply stays without one.
    if (path.isEmpty()) return;
    // All orders are searched, not just the active one, since another customer may have been made
    // active while the picture was drawn.
    std::vector<CustomerOrder> orders = m_orders;
    bool placed = false;
    for (CustomerOrder& order : orders)
        for (CartItem& line : order.cart)
            if (line.id == lineID && line.thumbnailPath.isEmpty()) {
                line.thumbnailPath = path;
                placed = true;
            }
    // No line took the file, because the line is gone or already has a picture, so nothing would
    // ever name it.
    if (!placed) return removeCartPicture(path);
    setOrders(std::move(orders));
    m_document.folioChanged();
}

void OrderBook::takeDrawnPicture(QUuid lineID, CartPictureFile picture) {
    // Whatever is not a failed write goes on to placeCartPicture, which ignores an empty path.
    if (!picture.isUnwritten()) return placeCartPicture(lineID, picture.path);
    // Appended at the end, which keeps the list oldest first. The Folio number lets
    // dropUnwrittenPicturesOfGoneLines recognise the entry once another Folio is open.
    m_unwrittenPictures.push_back({lineID, std::move(picture), m_pictureJobs->folio()});
    m_document.cartPicturesFailureChanged();
}

void OrderBook::trackPicture(std::shared_ptr<jobs::Job> job) { m_pictureJobs->track(std::move(job)); }

bool OrderBook::picturesPending() const { return m_pictureJobs->pending(); }

void OrderBook::finishPictures() { m_pictureJobs->finishAll(); }

void OrderBook::whenPicturesDelivered(QObject* context, std::function<void()> then) const {
    // The guard is tested when the pictures are delivered, not now. A null `context` counts as
    // destroyed, so `then` would not run at all.
    m_pictureJobs->afterPending([guard = QPointer<QObject>(context), then = std::move(then)] {
        if (guard) then();
    });
}

std::vector<CartItem> OrderBook::withDeliveredPictures(std::vector<CartItem> lines) const {
    // Collected from all orders, so lines taken from one customer's cart are still found after
    // another customer is made active.
    IdHash<QString> pictures;
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart)
            if (!line.thumbnailPath.isEmpty()) pictures.insert(line.id, line.thumbnailPath);
    for (CartItem& line : lines)
        if (line.thumbnailPath.isEmpty()) line.thumbnailPath = pictures.value(line.id);
    return lines;
}

// ---- pictures whose write failed ----------------------------------------------------------------------

std::optional<QString> OrderBook::unwrittenPicturesFailure() const {
    if (m_unwrittenPictures.empty()) return std::nullopt;
    // The front entry is the oldest. A retry that fails overwrites its failure in place, so this
    // is the reason of the latest attempt.
    return m_unwrittenPictures.front().picture.failure;
}

QStringList OrderBook::linesOfUnwrittenPictures() const {
    QStringList titles;
    // The waiting pictures form the outer loop so that the titles come in the order of drawing
    // rather than in cart order.
    for (const UnwrittenPicture& waiting : m_unwrittenPictures)
        for (const CustomerOrder& order : m_orders)
            for (const CartItem& line : order.cart)
                if (line.id == waiting.lineID) titles << line.title;
    return titles;
}

void OrderBook::dropUnwrittenPicturesOfGoneLines() {
    const auto gone = [this](const UnwrittenPicture& waiting) {
        // Tested before the ids, so a picture of a closed Folio is dropped even if a line of the
        // open one has the same id.
        if (waiting.folio != m_pictureJobs->folio()) return true;
        return std::none_of(m_orders.begin(), m_orders.end(), [&](const CustomerOrder& order) {
            return std::any_of(order.cart.begin(), order.cart.end(),
                               [&](const CartItem& line) { return line.id == waiting.lineID; });
        });
    };
    if (std::erase_if(m_unwrittenPictures, gone) > 0) m_document.cartPicturesFailureChanged();
}

void OrderBook::writeUnwrittenPictures(bool wait) {
    // Lines and Folio are checked again first, so no file is written for a picture that could no
    // longer be placed.
    dropUnwrittenPicturesOfGoneLines();
    if (m_unwrittenPictures.empty()) return;
    // Copies, because the write runs on the save queue while the main thread may add to or erase
    // from m_unwrittenPictures.
    std::vector<CartPictureFile> pictures;
    for (const UnwrittenPicture& waiting : m_unwrittenPictures) pictures.push_back(waiting.picture);
    // One slot for each picture, shared by `write`, which fills it, and `ended`, which reads it.
    // No lock is needed, since `ended` starts only after `write` has finished. An empty slot means
    // the picture was written.
    auto failures = std::make_shared<std::vector<std::optional<QString>>>(pictures.size());
    auto write = [pictures, failures] {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (auto written = writeFileAtomically(pictures[i].path, pictures[i].unwritten); !written)
                (*failures)[i] = written.error();
    };
    const auto ended = [this, pictures, failures] {
        for (std::size_t i = 0; i < pictures.size(); ++i) unwrittenPictureWriteEnded(pictures[i], (*failures)[i]);
        m_document.cartPicturesFailureChanged();
    };
    SaveQueue& queue = m_document.saveQueue();
    if (wait) {
        // Blocks until the write has run, then handles the outcome on the calling thread. As that
        // changes the orders, the caller must be on the main thread.
        queue.enqueueAndWait(std::move(write));
        return ended();
    }
    // Told through the document, which outlives its save queue: this book goes before the queue has stopped.
    queue.enqueue([write = std::move(write), ended, document = &m_document] {
        write();
        // Queued to the document's thread, because `ended` changes the orders and must not run on
        // the save queue. Qt drops the call if the document is destroyed before it is delivered.
        QMetaObject::invokeMethod(document, ended, Qt::QueuedConnection);
    });
}

void OrderBook::unwrittenPictureWriteEnded(const CartPictureFile& picture, const std::optional<QString>& failure) {
    // Looked up again by path, since the list may have changed while the write ran. Two writes of
    // one picture can also be queued: once the first has placed it, the second finds no entry
    // here, sees that a line names the file and leaves it.
    const auto kept =
        std::find_if(m_unwrittenPictures.begin(), m_unwrittenPictures.end(),
                     [&](const UnwrittenPicture& waiting) { return waiting.picture.path == picture.path; });
    if (kept == m_unwrittenPictures.end()) {
        // Placed by a write that ended first, or its line is gone: a file no line names is nobody's.
        const bool named = std::any_of(m_orders.begin(), m_orders.end(), [&](const CustomerOrder& order) {
            return std::any_of(order.cart.begin(), order.cart.end(),
                               [&](const CartItem& line) { return line.thumbnailPath == picture.path; });
        });
        if (!failure && !named) removeCartPicture(picture.path);
        return;
    }
    if (failure) {
        // The entry keeps its place in the list, so the next writeUnwrittenPictures tries it
        // again.
        kept->picture.failure = *failure;
        return;
    }
    // Taken out of the list before it is placed. Placing it publishes the orders, and the slot on
    // ordersChanged may erase from this same list, which would invalidate `kept`.
    const UnwrittenPicture landed = std::move(*kept);
    m_unwrittenPictures.erase(kept);
    m_pictureJobs->arrived(
        landed.folio, [this, landed] { placeCartPicture(landed.lineID, landed.picture.path); },
        [path = landed.picture.path] { removeCartPicture(path); });
}

// ---- line edits ----------------------------------------------------------------------------------------

void OrderBook::setCartLinePrice(double price, QUuid lineID) {
    if (!withinMoneyLimit(price)) return;
    // The price is first adapted to the kind of line, then compared. For example, -5 stays -5 on a
    // custom line but becomes 0 on others; if such a line already costs 0, nothing changed and
    // nothing is published or saved.
    if (editCartLine(lineID, [&](CartItem& line) { line.price = cart::storedLinePrice(line.kind, price); }))
        m_document.folioChanged();
}

void OrderBook::setCartLineQuantity(std::int64_t quantity, QUuid lineID) {
    // A quantity of 0 given to a line that holds 1 is stored as 1, which is no change, so the
    // Folio is not marked.
    if (editCartLine(lineID, [&](CartItem& line) { line.quantity = cart::storedQuantity(quantity); }))
        m_document.folioChanged();
}

void OrderBook::setCartLineTitle(const QString& title, QUuid lineID) {
    // Stored as given, an empty text included; the subtitle and the notes below are treated the
    // same way.
    if (editCartLine(lineID, [&](CartItem& line) { line.title = title; })) m_document.folioChanged();
}

void OrderBook::setCartLineSubtitle(const QString& subtitle, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.subtitle = subtitle; })) m_document.folioChanged();
}

void OrderBook::setCartLineNotes(const QString& notes, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.notes = notes; })) m_document.folioChanged();
}

void OrderBook::moveCartLine(QUuid dragged, QUuid target) {
    if (editActiveOrder([&](CustomerOrder& order) { return cart::moveLine(order.cart, dragged, target); }))
        m_document.folioChanged();
}

// ---- removal -------------------------------------------------------------------------------------------

void OrderBook::removeCartLine(QUuid lineID) {
    // Copied before the edit, since afterwards m_orders no longer knows the path of the removed
    // line's picture.
    const std::vector<CustomerOrder> before = m_orders;
    const bool removed = editActiveOrder([&](CustomerOrder& order) {
        const auto line =
            std::find_if(order.cart.begin(), order.cart.end(), [&](const CartItem& l) { return l.id == lineID; });
        if (line == order.cart.end()) return false;
        order.cart.erase(line);
        return true;
    });
    if (!removed) return;
    removeUnnamedPictures(before);
    m_document.folioChanged();
}

void OrderBook::removeCartLines(const IdSet& lineIDs) {
    if (lineIDs.isEmpty()) return;
    const double fallback = cart::defaultDigitalPrice(m_document.catalogue().settings());
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([&](CustomerOrder& order) {
        // Determined before the erase, while the lines can still be examined.
        const bool removedPhotoDigital = std::any_of(order.cart.begin(), order.cart.end(), [&](const CartItem& line) {
            return lineIDs.contains(line.id) && cart::isPhotoDigitalLine(line);
        });
        std::erase_if(order.cart, [&](const CartItem& line) { return lineIDs.contains(line.id); });
        // Digital prices depend on how many files are ordered, so the lines left are priced again,
        // after the erase has brought the count down.
        if (removedPhotoDigital) cart::repriceDigitalLines(order.cart, m_document.catalogue().settings(), fallback);
        return true;
    });
    removeUnnamedPictures(before);
    m_document.folioChanged();
}

void OrderBook::removeLinesOfPhotos(const IdSet& photoIDs) {
    // Unlike editActiveOrder, this adds no order to an empty list; without the check the index
    // below would be out of range.
    if (m_orders.empty()) return;
    const auto removed = [&](const QUuid& id) { return photoIDs.contains(id); };
    const std::vector<CustomerOrder> before = m_orders;
    std::vector<CustomerOrder> orders = m_orders;
    auto& cart = orders[static_cast<std::size_t>(activeOrderIndex())].cart;
    // One matching photo is enough: a line carrying photos 1, 2 and 3 goes as a whole when only
    // photo 2 is removed.
    std::erase_if(
        cart, [&](const CartItem& line) { return std::any_of(line.imageIDs.begin(), line.imageIDs.end(), removed); });
    setOrders(std::move(orders));
    removeUnnamedPictures(before);
}

void OrderBook::clearCart() {
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([](CustomerOrder& order) {
        emptyCart(order);
        return true;
    });
    // Only the active order was emptied, so a picture that a line of another order shares stays on
    // disk.
    removeUnnamedPictures(before);
    m_document.folioChanged();
}

void OrderBook::resetActiveOrder() {
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([](CustomerOrder& order) {
        emptyCart(order);
        order.orderNotes.clear();
        order.customerName.clear();
        order.customerEmail.clear();
        return true;
    });
    removeUnnamedPictures(before);
    // The nickname belongs to the book rather than to an order, so emptying the order does not
    // reach it.
    setCustomerNickname(QString());
    m_document.folioChanged();
}

// ---- payments and totals -------------------------------------------------------------------------------

void OrderBook::addPayment(double amount, const QString& method) {
    if (!withinMoneyLimit(amount)) return;
    const bool added = editActiveOrder([&](CustomerOrder& order) {
        Payment payment;
        payment.amount = amount;
        payment.method = method;
        order.payments.push_back(std::move(payment));
        return true;
    });
    // False also when the payment was appended but the resulting order went beyond the limits and
    // was refused.
    if (added) m_document.folioChanged();
}

void OrderBook::removePayment(QUuid paymentID) {
    const bool removed = editActiveOrder([&](CustomerOrder& order) {
        return std::erase_if(order.payments, [&](const Payment& p) { return p.id == paymentID; }) > 0;
    });
    if (removed) m_document.folioChanged();
}

double OrderBook::paidTotal() const {
    if (m_orders.empty()) return 0;
    double total = 0;
    for (const Payment& payment : activeOrder().payments) total += payment.amount;
    return total;
}

OrderTotals OrderBook::orderTotals() const {
    if (m_orders.empty()) return {};
    // Worked out anew on each call from the current studio settings, so a change of those settings
    // shows without an edit of the order.
    return totalsOf(activeOrder(), m_document.catalogue().settings());
}

// ---- customer fields -----------------------------------------------------------------------------------
// The screens bind these and request the save themselves; the store marks the Folio changed so that an
// edit is not lost when another Folio is opened before the debounced save ran. Setting a value the order
// already holds changes nothing and marks nothing.

void OrderBook::setActiveCustomerName(const QString& name) {
    // std::exchange stores the new name and returns the old one, so the comparison is old against
    // new. Setting "Ann" over "Ann" yields false and the copy is discarded. The setters below work
    // the same way.
    if (editActiveOrder([&](CustomerOrder& order) { return std::exchange(order.customerName, name) != name; }))
        m_document.setFolioDirty(true);
}

void OrderBook::setActiveCustomerEmail(const QString& email) {
    if (editActiveOrder([&](CustomerOrder& order) { return std::exchange(order.customerEmail, email) != email; }))
        m_document.setFolioDirty(true);
}

void OrderBook::setActiveOrderNotes(const QString& notes) {
    if (editActiveOrder([&](CustomerOrder& order) { return std::exchange(order.orderNotes, notes) != notes; }))
        m_document.setFolioDirty(true);
}

void OrderBook::setActivePriceAdjustment(double amount) {
    // The refusal has to come before the comparison below: a NaN is unequal even to itself and
    // would count as a change on every call.
    if (!withinMoneyLimit(amount)) return;
    if (editActiveOrder([&](CustomerOrder& order) { return std::exchange(order.priceAdjustment, amount) != amount; }))
        m_document.setFolioDirty(true);
}

}  // namespace corvane::store
