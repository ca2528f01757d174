/*
 * Connects product drawings and type defaults to the state's signals. A view repaints through its
 * paint callback after a change, and followTypeID() compares the type identifier after each signal
 * to decide whether the defaults must run.
 */
#include "buy/controls/ProductBindings.h"

#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/ProductSettings.h"
#include "model/AppSettings.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QPainter>

namespace corvane::buy {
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
    // Painted after the backdrop, which would otherwise cover it; an empty callback leaves the
    // backdrop alone.
    if (m_paint) m_paint(painter, space);
}

void redrawOnChanges(FittedProductView& view, BuyState& state, void (BuyState::*designChanged)()) {
    // The view is the receiver, so the connection ends with it.
    QObject::connect(&state, designChanged, &view, qOverload<>(&QWidget::update));
    followProductSettings(state.catalogue(), &view, qOverload<>(&QWidget::update));
    QObject::connect(&state.photos(), &store::PhotoLibrary::itemsChanged, &view, qOverload<>(&QWidget::update));
}

void followTypeID(BuyState& state, void (BuyState::*changed)(), std::function<std::optional<QUuid>()> typeID,
                  std::function<void()> applyDefaults) {
    // The identifier is remembered from now on, so the value the design has now runs nothing.
    std::optional<QUuid> last = typeID();
    QObject::connect(&state, changed, &state,
                     [typeID = std::move(typeID), applyDefaults = std::move(applyDefaults), last]() mutable {
                         if (typeID() == last) return;
                         // Stored before the defaults run, because they may write the design and
                         // raise the same signal again. Going from type A to B, the nested call
                         // then finds B equal to B and returns.
                         last = typeID();
                         applyDefaults();
                     });
}

void readRowWidth(QWidget& row, BuyState& state) {
    buy::readRowWidth(row, [&state](double width) { state.setRowWidth(width); });
}

}  // namespace corvane::buy
