#pragma once
// OrderBook: the customers' orders of the open Folio: which one is active, its cart lines, payments,
// customer fields and totals, the digital lines the store builds itself, and the designs kept for them. A facet of
// FolioDocument, which owns it; lives on the main thread. Every edit works on a copy of the active order and publishes
// `orders` once.

#include "model/CollectionPreset.h"
#include "model/CustomerOrder.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/SavedDesign.h"
#include "store/cart/CartPictureFile.h"

#include <QObject>
#include <QStringList>

class QImage;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

class FolioDocument;
class PictureJobs;
struct OrderTotals;

class OrderBook : public QObject {
    Q_OBJECT

public:
    /// Starts with one empty order and no active order id.
    explicit OrderBook(FolioDocument& document);
    ~OrderBook() override;

    // ---- published state ------------------------------------------------------------------------------
    const std::vector<CustomerOrder>& orders() const { return m_orders; }
    void setOrders(std::vector<CustomerOrder> orders);
    std::optional<QUuid> activeOrderID() const { return m_activeOrderID; }
    void setActiveOrderID(std::optional<QUuid> id);
    const QString& customerNickname() const { return m_customerNickname; }
    void setCustomerNickname(QString nickname);
    /// The designs kept in the Buy screen's Designs pane for this Folio's customers: the one copy, which the
    /// pane shows and edits. Each change emits `savedDesignsChanged` once; a replacement from a Folio opened or
    /// new also emits `savedDesignsReplaced`, which the pane's own edits never do.
    const std::vector<SavedDesign>& savedDesigns() const { return m_savedDesigns; }
    /// Replaces the designs with those of a Folio opened or new; marks nothing.
    void setSavedDesigns(std::vector<SavedDesign> designs);
    /// An edit of the designs from the pane: replaces them, then marks the Folio changed (saved soon) when a
    /// record differs in anything the Folio keeps of it.
    void editSavedDesigns(std::vector<SavedDesign> designs);

    // ---- customers ------------------------------------------------------------------------------------
    /// The position of the order named by `activeOrderID`, or 0 when there is none or it names no order.
    int activeOrderIndex() const;
    /// The order at `activeOrderIndex()`; an empty order when the list holds none (a Folio keeps one, but
    /// `setOrders` takes any list).
    const CustomerOrder& activeOrder() const;
    QString customerDisplayName() const;
    QString orderDisplayName(const CustomerOrder& order) const;
    QString activeCartName() const;
    void addOrder();
    void selectOrder(QUuid id);
    void removeOrder(QUuid id);
    /// True when any order, active or not, has a cart line.
    bool hasCartItems() const;
    /// Every photo carried by a line of any order's cart.
    IdSet orderedImageIDs() const;

    // ---- the active order's lines, payments and totals ------------------------------------------------
    // A money value that is not finite is refused (nothing changes); a negative price is kept only by a
    // custom line, the others store 0; a quantity below 1 is stored as 1. Line edits with an id that names no
    // line change nothing and save nothing.
    void setCartLinePrice(double price, QUuid lineID);
    void setCartLineQuantity(std::int64_t quantity, QUuid lineID);
    void setCartLineTitle(const QString& title, QUuid lineID);
    void setCartLineSubtitle(const QString& subtitle, QUuid lineID);
    void setCartLineNotes(const QString& notes, QUuid lineID);
    /// Removes one line and its own picture in the cart folder; digital lines are not repriced.
    void removeCartLine(QUuid lineID);
    /// Removes the ticked lines and their own pictures, then reprices the digital files when a removed line
    /// carried a photo. An empty set does nothing.
    void removeCartLines(const IdSet& lineIDs);
    /// Takes the active cart's lines that carry any of the photos out, with their own pictures; marks
    /// nothing (the document's photo removal does).
    void removeLinesOfPhotos(const IdSet& photoIDs);
    /// Empties the lines, payments and adjustment; the customer and the notes stay.
    void clearCart();
    /// Empties the whole active order for a new Folio, customer and nickname included.
    void resetActiveOrder();
    /// Drag reordering: puts `dragged` just before `target` (last when `target` is gone).
    void moveCartLine(QUuid dragged, QUuid target);
    /// Adds a payment to the active order; an amount that is not finite or beyond the money limit is refused.
    /// Only an edit that was taken marks the Folio changed.
    void addPayment(double amount, const QString& method);
    /// Removes the active order's payment `paymentID`; an id that names none changes and marks nothing.
    void removePayment(QUuid paymentID);
    double paidTotal() const;
    /// The five totals of the active order (store/cart/OrderTotals.h).
    OrderTotals orderTotals() const;
    /// Edits of the active order's customer, notes and adjustment; each that changes the value marks the Folio
    /// changed, and one that sets the value already held changes and marks nothing.
    void setActiveCustomerName(const QString& name);
    void setActiveCustomerEmail(const QString& email);
    void setActiveOrderNotes(const QString& notes);
    void setActivePriceAdjustment(double amount);
    /// Appends designed lines (built by a product designer) to the active cart as one change of the orders,
    /// then marks the Folio changed and saves. An empty list does nothing.
    void addCartLines(std::vector<CartItem> lines);
    /// The same with the picture drawn for each line (`pictures[i]` for `lines[i]`; missing ones are none): a
    /// written one becomes the line's picture, one whose write failed is kept to be written again (see
    /// writeUnwrittenPictures).
    void addCartLines(std::vector<CartItem> lines, std::vector<CartPictureFile> pictures);
    /// The line added last to the active customer's cart, by any addition (a line copied included), since this
    /// was last taken or another customer was made active; taking it clears it. Its one reader is the cart
    /// screen, which, opened after an addition, shows that line whole.
    std::optional<QUuid> takeNewestLine() { return std::exchange(m_newestLine, std::nullopt); }

    // ---- pictures written by jobs ----------------------------------------------------------------------
    /// Draws a picture on a worker and writes it: the file written, the picture whose write failed (it logs
    /// why), or none. It runs off the main thread, so it may read only values it holds.
    using PictureWriter = std::function<CartPictureFile()>;
    /// Appends `line` to the active cart at once, as addCartLines does, and starts `write` as a job. The
    /// picture it writes becomes the line's picture when the job is delivered (one more change of the orders,
    /// marking the Folio changed); should the line be gone by then (removed, or its Folio closed, another one
    /// opened meanwhile included) the file is deleted instead. A picture whose write failed is kept in memory
    /// and written again (writeUnwrittenPictures) until it lands on its line. Returns the job.
    std::shared_ptr<jobs::Job> addCartLineWithPicture(CartItem line, PictureWriter write);
    /// Draws the picture of the saved design `designID` with `draw` as a job and writes it as the file `name`
    /// of the "designs" folder (nothing is written for a name that is not a bare file name); `show` then gets
    /// the picture on the main thread. Of several drawings of one file under way the newest is the one that
    /// stays, whichever ends last: an older one is neither written nor shown. Nor is one whose design is gone
    /// by then, or whose Folio was closed. `draw` runs off the main thread: it may read only values it holds.
    /// Returns the job.
    std::shared_ptr<jobs::Job> drawDesignPicture(QUuid designID, const QString& name, std::function<QImage()> draw,
                                                 std::function<void(QImage)> show);
    /// From the start of a Folio's open until its outcome (openEnded), the pictures that arrive wait: their
    /// lines and designs may be about to close with the Folio open now.
    void holdPicturesForOpen();
    /// The open's outcome: when `replaced`, the pictures that waited and those still being drawn for the Folio
    /// that closed are deleted, since nothing names them any more; otherwise the waiting ones arrive now.
    void openEnded(bool replaced);
    /// Keeps `job`, a job writing a picture that a record of this book will name and delivering on the main
    /// thread, among those finishPictures waits for.
    void trackPicture(std::shared_ptr<jobs::Job> job);
    /// True while a picture job is not yet delivered.
    bool picturesPending() const;
    /// Waits for the picture jobs still running and delivers their results now: called before the lines are
    /// read whole (a Folio save, a Make, quitting). Main thread.
    void finishPictures();
    /// Runs `then` once the picture jobs under way now have delivered their results (at once when none is):
    /// for a reader of the pictures' files that must not hold the window while they are drawn. `then` runs on
    /// the main thread, and not at all when `context` is destroyed first. A picture that could not be written
    /// leaves its line without one, and `then` runs all the same.
    void whenPicturesDelivered(QObject* context, std::function<void()> then) const;
    /// `lines`, taken from this book before its pictures arrived: each line without a picture gets the one
    /// its line in the book has now. Lines gone from the book keep what they had.
    std::vector<CartItem> withDeliveredPictures(std::vector<CartItem> lines) const;

    // ---- pictures whose write failed -------------------------------------------------------------------
    // A cart line's picture cannot be drawn again once its design has moved on, so a picture whose write
    // failed (a full disk) is kept, encoded, until a write of it succeeds, then placed on its line as a job's
    // picture is. Kept only while its line is in the orders of the Folio it was drawn for. The document tries
    // again whenever it tries its working files again, and counts these among its failed saves.
    /// Why the oldest kept picture was last not written; none while no picture waits.
    std::optional<QString> unwrittenPicturesFailure() const;
    /// The titles of the lines whose pictures wait, in the order they were drawn.
    QStringList linesOfUnwrittenPictures() const;
    /// Writes the kept pictures again on the save queue, behind what is queued there, and places those written
    /// on their lines (which marks the Folio changed) on the main thread: at once when `wait`, else once the
    /// writes have ended. Does nothing while no picture waits.
    void writeUnwrittenPictures(bool wait);

    // Lines the store builds itself: digital files with their tier bundle, digital products, collections
    // and custom items. Each marks the Folio changed and saves; a price that is not finite is refused.
    void addDigitalFilesToCart(const QString& productName, std::vector<ImageItem> photos, double price);
    void addDigitalFile(ImageItem photo, const QString& productName, double price);
    void removeDigitalFiles(QUuid imageID);
    bool isOrderedAsDigital(QUuid imageID) const;
    void addDigitalOptionLine(const QString& productName, double price);
    void addCollectionToCart(CollectionPreset collection, bool zeroOtherPrices);
    void addCustomLine();
    /// Reprices the active cart's digital files by quantity tier; marks nothing and saves nothing.
    void repriceDigitals(double fallbackPrice);

Q_SIGNALS:
    void ordersChanged();
    void activeOrderIDChanged();
    void customerNicknameChanged();
    void savedDesignsChanged();
    void savedDesignsReplaced();

private:
    /// Edits a copy of the active order (one is added when there are none) and publishes `orders` when
    /// `edit` returns true and the order stays within the money and quantity limits. Returns whether it did.
    bool editActiveOrder(const std::function<bool(CustomerOrder&)>& edit);
    /// After lines were taken out of `orders` (which held them before): deletes the pictures of the lines of
    /// `before` that no line of `orders` names any more, each as CartItem::removeThumbnailFile does. Lines of
    /// two orders can share one picture (an opened Folio unpacks one file per name).
    void removeUnnamedPictures(const std::vector<CustomerOrder>& before) const;
    /// Edits the first line of the active cart with `lineID`; false, publishing nothing, when there is none or
    /// the edit left it as it was.
    bool editCartLine(QUuid lineID, const std::function<void(CartItem&)>& edit);
    /// A picture job's result: `path` becomes the picture of every line with `lineID` that has none yet, in
    /// any order; with no such line the file is deleted (when it lies in the cart folder).
    void placeCartPicture(QUuid lineID, const QString& path);
    /// A job's picture for the line `lineID`: placed when written, kept when its write failed.
    void takeDrawnPicture(QUuid lineID, CartPictureFile picture);
    /// How a write of the kept picture `picture` ended (main thread): placed on its line when written, unless
    /// it is no longer kept (placed by another write, or its line gone: then its file goes unless a line names
    /// it); else its failure is noted.
    void unwrittenPictureWriteEnded(const CartPictureFile& picture, const std::optional<QString>& failure);
    /// Forgets the kept pictures whose lines are gone, or whose Folio was closed, telling the document.
    void dropUnwrittenPicturesOfGoneLines();

    FolioDocument& m_document;
    std::vector<CustomerOrder> m_orders;
    std::optional<QUuid> m_activeOrderID;
    QString m_customerNickname;
    std::vector<SavedDesign> m_savedDesigns;
    std::unique_ptr<PictureJobs> m_pictureJobs;
    struct UnwrittenPicture {
        QUuid lineID;
        CartPictureFile picture;
        std::uint64_t folio;  ///< PictureJobs::folio() when it was drawn
    };
    std::vector<UnwrittenPicture> m_unwrittenPictures;  ///< oldest first
    std::optional<QUuid> m_newestLine;                  ///< see takeNewestLine
};

}  // namespace corvane::store
