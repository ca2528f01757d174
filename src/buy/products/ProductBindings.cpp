/*
 * Joins the product designers to BuyState: it binds keyed texts, repaints the fitted views,
 * applies defaults on a change of type and passes cart requests on with the state's own parts.
 * State changes arrive as signals, and the receivers look at the state again instead of getting
 * the new values with the signal.
 */
#include "buy/products/ProductBindings.h"

#include "buy/products/AlbumBindings.h"
#include "buy/panels/ProductControls.h"
#include "buy/products/PrintBoxBindings.h"
#include "buy/products/ProductCartLines.h"
#include "buy/state/BuyState.h"
#include "buy/state/ProductSettings.h"
#include "model/AppSettings.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QPainter>

namespace corvane::buy::products {
namespace {

/// Remembers the designs' type identifiers and runs the type defaults when one changes.
class TypeChangeFollower : public QObject {
public:
    // The identifiers present at the start are recorded, so a first change to some other field
    // does not run the defaults.
    explicit TypeChangeFollower(BuyState& state)
        : QObject(&state), m_state(state), m_albumType(state.album().typeID), m_boxType(state.printBox().typeID) {
        connect(&state, &BuyState::albumChanged, this, [this] {
            if (m_state.album().typeID == m_albumType) return;
            // Remembered before the defaults run: if they change the album and the signal comes
            // again, the identifiers are already equal and the handler stops there.
            m_albumType = m_state.album().typeID;
            applyAlbumTypeDefaults(m_state);
        });
        connect(&state, &BuyState::printBoxChanged, this, [this] {
            if (m_state.printBox().typeID == m_boxType) return;
            m_boxType = m_state.printBox().typeID;
            applyPrintBoxTypeDefaults(m_state);
        });
    }

private:
    BuyState& m_state;
    std::optional<QUuid> m_albumType;
    std::optional<QUuid> m_boxType;
};

}  // namespace

TextBinding bound(KeyedTextAccess access, const QUuid& id) {
    return textBinding(id, std::move(access.get), std::move(access.set));
}

void paintDisplayBackdrop(QPainter& painter, const QRectF& space) {
    painter.fillRect(space, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
}

FittedProductView::FittedProductView(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint)) {}

void FittedProductView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF space = rect();
    paintDisplayBackdrop(painter, space);
    // With no paint function the view shows the plain backdrop.
    if (m_paint) m_paint(painter, space);
}

RenderContext displayContext(const BuyState& state) {
    RenderContext context;
    context.bwContrast = state.catalogue().settings().bwContrast;
    return context;
}

// A redraw is asked for when the design, the settings or the photos change. update() only
// schedules the paint, so several changes in a row can share one. The view is the receiver, so its
// connections end with it.
void redrawOnChanges(FittedProductView& view, BuyState& state, void (BuyState::*designChanged)()) {
    QObject::connect(&state, designChanged, &view, qOverload<>(&QWidget::update));
    followProductSettings(state.catalogue(), &view, qOverload<>(&QWidget::update));
    QObject::connect(&state.photos(), &store::PhotoLibrary::itemsChanged, &view, qOverload<>(&QWidget::update));
}

// The state owns the follower. Call this once for each state, as a second follower would run the
// defaults a second time.
void followTypeChanges(BuyState& state) { new TypeChangeFollower(state); }

std::shared_ptr<jobs::Job> addTaggedPrintsToCart(BuyState& state, ui::ShellRequests& shell) {
    // The overload in ProductCartLines.cpp does the work; its result is null when no photo has the
    // print tag.
    return addTaggedPrintsToCart(state.photos(), state.orders(), state.catalogue().settings(), state.images(),
                                 state.printDesign(), shell);
}

void readRowWidth(QWidget& row, BuyState& state) {
    // The callback holds the state by reference, so the state must live as long as widths can be
    // reported.
    buy::readRowWidth(row, [&state](double width) { state.setRowWidth(width); });
}

}  // namespace corvane::buy::products
