#pragma once
// The product area of the Buy screen: the photo comparison while photos are compared, else the compare of
// saved designs while it is asked for and two or more exist, else the designer pane of the category's entry
// (digital, album, print box, or the framed pane of preview and panel row for framed, print, canvas and wall
// art).
// Every designer keeps the room of the largest case: its options card as wide as the widest options card needs,
// its right card as wide as the widest right card needs, its preview and its row as high as the highest need (the
// state's designerReserves), and the area as wide and as high as that needs, whichever product is shown. Each
// designer is measured when it is made, again when its cards' content changes, and, while it is hidden, when the
// catalogue, the photos or the orders change what it shows; a query of the area's size reads what was measured.
// What every designer needed is kept by the Buy page from visit to visit (KeptDesignerNeeds), so that a visit
// makes only the designer it shows before its first painting, keeping the room the others needed, and the others
// after it, one a turn of the event loop (or one when first shown, should that come first). The first visit makes
// and measures every designer before it is first painted. The comparisons are made the first time they are
// needed. Each pane is kept for the visit. Owned by the Buy screen; main thread.

#include "buy/screen/BuyPanes.h"
#include "buy/state/BuyTypes.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStackedWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvane::buy {

class PreviewSplitLayout;

/// What every designer needed when last measured, kept by the Buy page for the window's life: a later visit lays
/// the screen out with it before the designers it does not show are made and measured again.
class KeptDesignerNeeds : public QObject {
public:
    using QObject::QObject;

    /// The reserves every designer needed and the least size of the area they asked for; none until every
    /// designer has been measured once.
    const std::optional<DesignerReserves>& reserves() const { return m_reserves; }
    QSize least() const { return m_least; }
    /// What every designer needs, measured now.
    void keep(const DesignerReserves& reserves, QSize least);

private:
    std::optional<DesignerReserves> m_reserves;
    QSize m_least;
};

/// Which pane the product area shows for the state now.
ProductPane productPane(const BuyState& state);

class ProductArea : public QStackedWidget {
    Q_OBJECT
public:
    /// `context`, `panes` and `kept` must outlive the area; without `kept`, nothing is known from an earlier visit
    /// and the area keeps what it measures to itself.
    ProductArea(const BuyPaneContext& context, const BuyPanes& panes, QWidget* parent = nullptr,
                KeptDesignerNeeds* kept = nullptr);

    ProductPane shown() const { return m_shown; }

    /// At least 480 points, more when a designer (or the comparison shown) needs more to show its controls
    /// whole.
    QSize minimumSizeHint() const override;
    /// Its minimum width: the side panes keep their widths while the window has room, and the area takes
    /// the rest.
    QSize sizeHint() const override;
    /// The pane's widget once made; null before.
    QWidget* pane(ProductPane pane) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A designer's two cards and what it needed when last measured.
    struct Designer {
        QPointer<QWidget> pane;
        QPointer<QWidget> options;
        QPointer<QWidget> actions;
        /// The pane's split, its cards' least widths and its preview's and row's least heights.
        PreviewSplitLayout* split = nullptr;
        int optionsLeast = 0;
        int actionsLeast = 0;
        int previewLeast = 0;
        int rowLeast = 0;
    };

    void follow();
    /// Makes the designer of `pane`, finds its cards, watches their layout requests and measures it.
    QWidget* makeDesignerPane(ProductPane pane);
    /// Makes every designer not made yet.
    void makeEveryDesigner();
    /// Makes the first designer not made yet, and the next one at the next turn of the event loop, and so on.
    void makeNextDesigner();
    /// Measures `designer`; `afresh` first makes the cards of a hidden one ask their contents again (a change
    /// inside a hidden widget does not climb to its parents' layouts by itself).
    void measure(Designer& designer, bool afresh);
    /// Measures every designer afresh once control returns to the event loop, for a change of what they show.
    void remeasureSoon();
    /// The reserves and the least size from the designers' measures (and the kept needs of those not made), the
    /// most they have needed this visit; kept for the next visits once every designer has been measured.
    void reserve();
    QWidget* make(ProductPane pane);
    /// The designer factory of `pane`; an unset one when the panes have none.
    const PaneFactory& designer(ProductPane pane) const;
    /// The framed pane: the preview over a divider and the padded panel row whose width the state keeps.
    QWidget* makeFramedPane();
    /// A designer of `factory` filling the area (its preview takes the height its bottom row leaves);
    /// without one, the product picker alone, so that another category can be chosen.
    QWidget* makeDesigner(const PaneFactory& factory);

    const BuyPaneContext& m_context;
    const BuyPanes& m_panes;
    KeptDesignerNeeds& m_kept;  ///< the page's, else the area's own
    std::map<ProductPane, QWidget*> m_made;
    std::vector<Designer> m_designers;
    ProductPane m_shown = ProductPane::framed;
    /// The most the designers have needed so far this visit.
    QSize m_designersLeast;
    bool m_remeasurePending = false;
};

}  // namespace corvane::buy
