#pragma once
// The seams of the Buy screen: one factory per pane that the frame hosts (the Designs pane list, the photo
// and product comparisons, the framed designer's preview and the designer of each category) and the
// screen's parts that have no pane of their own (the customer display, the room view, the change
// tracking). Each is made from the screen's state and the section's services when the
// frame first needs it and lives as long as that visit's screen. A factory that is not set leaves its area
// empty. Main thread.

#include "buy/screen/ProductEntries.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace corvane::ui {
struct SectionContext;
}

namespace corvane::buy {

class BuyState;

/// What a pane or part is made from: the visit's state and the section's services (store, image cache,
/// screens, prompter, commands), and the visit's parts. All outlive every pane made from them.
struct BuyPaneContext {
    BuyState& state;
    const ui::SectionContext& section;
    /// The parts of the visit, made before any pane.
    std::vector<QObject*> parts;

    /// The part of type `Part`, or null.
    template <class Part>
    Part* part() const {
        for (QObject* made : parts)
            if (auto* found = qobject_cast<Part*>(made)) return found;
        return nullptr;
    }
};

/// Makes a pane as a child of `parent`.
using PaneFactory = std::function<QWidget*(const BuyPaneContext& context, QWidget* parent)>;
/// Makes a part without a pane as a child of `parent` (it goes with the screen: its destructor is where it
/// takes down what it showed).
using PartFactory = std::function<QObject*(const BuyPaneContext& context, QObject* parent)>;

struct BuyPanes {
    /// The Designs pane's list, shown while the pane has entries.
    PaneFactory designsPane;
    /// The photo comparison, shown in place of the product while photos are compared.
    PaneFactory photoCompare;
    /// The side-by-side compare of saved designs, shown while it is asked for and two or more exist.
    PaneFactory productCompare;
    /// The framed, print, canvas and wall-art preview with its toolbar: the upper part of the framed pane.
    PaneFactory designPreview;
    /// The designers by the pane they fill, as the category entries register them (ProductEntries); the
    /// framed one is the framed pane's lower row of options and actions panels, laid out by the state's row
    /// width.
    std::map<ProductPane, PaneFactory> designers;
    /// Parts made with every screen, in this order, before its panes (the panes find them through their
    /// context).
    std::vector<PartFactory> parts;
};

/// The panes and parts the Buy screen is built with.
const BuyPanes& buyPanes();

/// The framed designer's row with its options (the picker, the framed option fields, the tagged prints)
/// and its actions (save, duplicate, cart).
QWidget* makeFramedDesignerPane(const BuyPaneContext& context, QWidget* parent);

/// The "Product" picker bound to the state's category (the designers place it at the top of their options).
QWidget* makeProductCategoryPicker(const BuyPaneContext& context, QWidget* parent);

}  // namespace corvane::buy
