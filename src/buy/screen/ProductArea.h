#pragma once
// The product area of the Buy screen: the photo comparison while photos are compared, else the compare of
// saved designs while it is asked for and two or more exist, else the designer pane of the category's entry
// (digital, album, print box, or the framed pane of preview and panel row for framed, print, canvas and wall
// art).
// The designer panes are made with the area, the comparisons the first time they are needed; each is kept
// for the visit. The area is as wide as the widest designer needs and gives every designer's right card the
// width the widest of them needs, whichever product is shown. Owned by the Buy screen; main thread.

#include "buy/screen/BuyPanes.h"

#include <QPointer>
#include <QStackedWidget>

#include <map>
#include <vector>

namespace corvane::buy {

/// Which pane the product area shows for the state now.
ProductPane productPane(const BuyState& state);

class ProductArea : public QStackedWidget {
    Q_OBJECT
public:
    /// `context` and `panes` must outlive the area.
    ProductArea(const BuyPaneContext& context, const BuyPanes& panes, QWidget* parent = nullptr);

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
    void follow();
    /// The right cards of the designers (actions, cart), whose widest least width the state reserves.
    std::vector<QWidget*> actionCards() const;
    void reserveActionsCard();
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
    std::map<ProductPane, QWidget*> m_made;
    /// The designers' right cards, found once when the designers are made: a card's layout request measures
    /// them without searching the area's whole tree again.
    std::vector<QPointer<QWidget>> m_actionCards;
    ProductPane m_shown = ProductPane::framed;
    /// The most the designers have needed so far this visit.
    mutable QSize m_designersLeast;
};

}  // namespace corvane::buy
