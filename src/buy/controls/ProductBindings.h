#pragma once
// The pieces of the album and print-box designers bound to the Buy screen's state that both products use:
// the keyed-text access their option pickers and wording fields bind through, the customer-display view that
// fits a product drawing on the grey backdrop, the following of a design's type,
// the row width, and Add to Cart of the tagged prints. Main thread; the state (and the shell given) must
// outlive what is made here.

#include "buy/controls/DesignerRows.h"
#include "buy/core/CatalogueChoices.h"

#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QPainter;

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

/// Reading and writing one keyed text of a design (an option choice or a wording) in the live state; what
/// wordingFieldBlock and textBinding take.
struct KeyedTextAccess {
    TextGetter get;
    TextSetter set;
};

/// Writes one keyed text into the map `values` of the state's design slot (`read`, `write`) in one write.
template <class Design>
TextSetter keyedSetter(BuyState& state, const Design& (BuyState::*read)() const, void (BuyState::*write)(Design),
                       std::map<QString, QString> Design::*values) {
    return [&state, read, write, values](const QString& text, const QUuid& id) {
        Design design = (state.*read)();
        setKeyedText(design.*values, id, text);
        (state.*write)(std::move(design));
    };
}

/// The binding of one keyed text (`id`) through `access`.
TextBinding bound(KeyedTextAccess access, const QUuid& id);

/// The customer display's backdrop (sRGB white 0.9) over `space`.
void paintDisplayBackdrop(QPainter& painter, const QRectF& space);

/// A customer-display view of a product drawing: the backdrop and whatever `paint` draws centred in the
/// space. `paint` reads the live design at every paint; call update() when the design or catalogue changes.
class FittedProductView : public QWidget {
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter& painter, const QRectF& space)>;
    explicit FittedProductView(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};

/// Redraws `view` on every change that can change a product drawing.
void redrawOnChanges(FittedProductView& view, BuyState& state, void (BuyState::*designChanged)());

/// Runs `applyDefaults` whenever the design's type identifier (read by `typeID`) differs after the state's
/// `changed` signal from the one it had last, from now on (not for the value it has now). Lasts as long as the
/// state.
void followTypeID(BuyState& state, void (BuyState::*changed)(), std::function<std::optional<QUuid>()> typeID,
                  std::function<void()> applyDefaults);

/// Keeps the state's `rowWidth` at the width of `row` (readRowWidth).
void readRowWidth(QWidget& row, BuyState& state);

}  // namespace corvane::buy
