#pragma once
// The product area of the Buy screen: the photo comparison while photos are compared, else the compare of
// saved designs while it is asked for and two or more exist, else the designer pane of the category's entry
// (digital, album, print box, or the framed pane of preview and panel row for framed, print, canvas and wall
// art).
// The designer panes are made with the area, the comparisons the first time they are needed; each is kept
// for the visit. Every designer keeps the room of the largest case: its options card as wide as the widest
// options card needs, its right card as wide as the widest right card needs, its preview and its row as high
// as the highest need (the state's designerReserves), and the area as wide and as high as that needs,
// whichever product is shown. Each designer is measured when it is made, again when its cards' content
// changes, and, while it is hidden, when the catalogue, the photos or the orders change what it shows; a query
// of the area's size reads what was measured. Owned by the Buy screen; main thread.

#include "buy/screen/BuyPanes.h"

#include <QPointer>
#include <QSize>
#include <QStackedWidget>

#include <map>
#include <vector>

namespace corvane::buy {

class PreviewSplitLayout;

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
    /// Finds the designers' cards and watches their layout requests.
    void watchDesigners();
    /// Measures `designer`; `afresh` first makes the cards of a hidden one ask their contents again (a change
    /// inside a hidden widget does not climb to its parents' layouts by itself).
    void measure(Designer& designer, bool afresh);
    /// Measures every designer afresh once control returns to the event loop, for a change of what they show.
    void remeasureSoon();
    /// The reserves and the least size from the designers' measures, the most they have needed this visit.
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
    std::map<ProductPane, QWidget*> m_made;
    std::vector<Designer> m_designers;
    ProductPane m_shown = ProductPane::framed;
    /// The most the designers have needed so far this visit.
    QSize m_designersLeast;
    bool m_remeasurePending = false;
};

}  // namespace corvane::buy
