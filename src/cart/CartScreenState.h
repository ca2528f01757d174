#pragma once
// The view state that the regions of one cart screen share: the dialogs waiting to be shown, the ticked
// lines, the line on the customer display with the controller that shows it, and the payment being typed.
// It lives exactly as long as its screen and is never saved. A region changes fields directly and then
// calls `notify()`, so the frame and the other regions redraw from the same state. Main thread.

#include "model/CollectionPreset.h"
#include "model/CustomerOrder.h"
#include "model/IdHash.h"
#include "render/display/PresentationController.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::cart {

class CartScreenState : public QObject {
    Q_OBJECT
public:
    explicit CartScreenState(QObject* parent = nullptr);

    /// The sentence shown in the "Order" alert (order exports).
    std::optional<QString> exportMessage;
    /// The collection waiting for the "Add collection" dialog.
    std::optional<CollectionPreset> pendingCollection;
    /// The line waiting for the "Remove item" dialog.
    std::optional<CartItem> pendingRemoval;
    /// A hand-off to the studio's CRM is running.
    bool sendingToCRM = false;
    /// The line whose notes popover is open.
    std::optional<QUuid> notesItemID;
    /// Shows one line on the customer display; dismissed when the screen is hidden or destroyed.
    display::PresentationController presenter;
    /// The line now shown on the customer display; the arrow keys step it.
    std::optional<QUuid> presentingItemID;
    /// The Add Payment popover's amount and method (the method is defaulted when the screen is shown).
    double newPaymentAmount = 0;
    QString newPaymentMethod;
    /// The line being dragged; its row is dimmed.
    std::optional<CartItem> draggingCartItem;
    bool showPaymentsPopover = false;
    bool showClearConfirm = false;
    bool showRemoveCustomer = false;
    /// The ticked lines and the anchor of range selection.
    IdSet selectedCartIDs;
    std::optional<QUuid> selectionAnchor;
    bool showRemoveSelected = false;

    /// Tells the frame and the regions that fields changed.
    void notify() { Q_EMIT changed(); }

    /// Keeps only the ticks of lines still in `cart` (lines removed, another customer chosen); notifies
    /// when a tick went. The anchor is left alone.
    void pruneSelection(const std::vector<CartItem>& cart);
    /// When the screen is shown: a payment method that is empty or no longer offered becomes the first of
    /// `methods` (empty when there are none).
    void defaultPaymentMethod(const std::vector<QString>& methods);

Q_SIGNALS:
    void changed();
};

}  // namespace corvane::cart
