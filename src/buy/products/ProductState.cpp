/*
 * Ties the album, print-box and tagged-print slots of BuyState to bindings, views and cart calls
 * that keep no design of their own. Pickers and fields read through a getter that asks the state
 * at each call, and write through a setter that copies the design, changes one text and hands the
 * copy back. The state's albumChanged and printBoxChanged signals reach the type follower, which
 * runs the defaults when the type differs from the one it remembers, and the customer-display
 * views, which repaint from the state.
 */
#include "buy/products/ProductState.h"

#include "buy/state/ProductSettings.h"
#include "buy/panels/ProductControls.h"
#include "buy/products/ProductCartLines.h"
#include "buy/products/ProductResolution.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy::products {
namespace {

/// Remembers the designs' type identifiers and runs the type defaults when one changes.
class TypeChangeFollower : public QObject {
public:
    // The state becomes the parent, so Qt deletes the follower with it and nobody has to keep the
    // pointer that followTypeChanges creates. The types held now are remembered first, so they
    // trigger nothing.
    explicit TypeChangeFollower(BuyState& state)
        : QObject(&state), m_state(state), m_albumType(state.album().typeID), m_boxType(state.printBox().typeID) {
        connect(&state, &BuyState::albumChanged, this, [this] {
            if (m_state.album().typeID == m_albumType) return;
            // The new type must be stored before the defaults run, because they write the album
            // again. If that write signals albumChanged at once, the nested call after a change
            // from A to B compares B with B and returns; stored later, it would still see A and
            // recurse.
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
    // Empty stands for no type chosen, so going from none to a first type counts as a change too.
    std::optional<QUuid> m_albumType;
    std::optional<QUuid> m_boxType;
};

RenderContext displayContext(const BuyState& state) {
    RenderContext context;
    context.bwContrast = state.catalogue().settings().bwContrast;
    return context;
}

/// Redraws `view` on every change that can change a product drawing.
void redrawOnChanges(FittedProductView& view, BuyState& state, void (BuyState::*designChanged)()) {
    // update() only schedules a paint, so several changes in a row can end in one repaint. With
    // the view as context, the connection ends when the view is destroyed.
    QObject::connect(&state, designChanged, &view, qOverload<>(&QWidget::update));
    followProductSettings(state.catalogue(), &view, qOverload<>(&QWidget::update));
    QObject::connect(&state.photos(), &store::PhotoLibrary::itemsChanged, &view, qOverload<>(&QWidget::update));
}

/// Writes one keyed text into the map `values` of the state's design slot (`read`, `write`) in one write.
template <class Design>
TextSetter keyedSetter(BuyState& state, const Design& (BuyState::*read)() const, void (BuyState::*write)(Design),
                       std::map<QString, QString> Design::*values) {
    return [&state, read, write, values](const QString& text, const QUuid& id) {
        // The copy is taken at each write, not when the setter is made, so edits made to other
        // fields in between survive.
        Design design = (state.*read)();
        setKeyedText(design.*values, id, text);
        (state.*write)(std::move(design));
    };
}

TextBinding bound(KeyedTextAccess access, const QUuid& id) {
    return textBinding(id, std::move(access.get), std::move(access.set));
}

}  // namespace

KeyedTextAccess albumOptionAccess(BuyState& state) {
    return {[&state](const QUuid& id) {
                // The type is looked up on every read, so after a type change the same getter
                // answers from the new type's option groups.
                const AlbumType type = currentAlbumType(state.catalogue().settings(), state.album());
                return optionChoice(type.options, state.album().optionChoices, id);
            },
            keyedSetter(state, &BuyState::album, &BuyState::setAlbum, &AlbumDesign::optionChoices)};
}

KeyedTextAccess albumWordingAccess(BuyState& state) {
    return {[&state](const QUuid& id) { return keyedText(state.album().textValues, id); },
            keyedSetter(state, &BuyState::album, &BuyState::setAlbum, &AlbumDesign::textValues)};
}

KeyedTextAccess printBoxOptionAccess(BuyState& state) {
    return {[&state](const QUuid& id) {
                const PrintBoxType type = currentPrintBoxType(state.catalogue().settings(), state.printBox());
                return optionChoice(type.options, state.printBox().optionChoices, id);
            },
            keyedSetter(state, &BuyState::printBox, &BuyState::setPrintBox, &PrintBoxDesign::optionChoices)};
}

KeyedTextAccess printBoxWordingAccess(BuyState& state) {
    return {[&state](const QUuid& id) { return keyedText(state.printBox().textValues, id); },
            keyedSetter(state, &BuyState::printBox, &BuyState::setPrintBox, &PrintBoxDesign::textValues)};
}

TextBinding albumOptionBinding(BuyState& state, const QUuid& groupID) {
    return bound(albumOptionAccess(state), groupID);
}
TextBinding albumTextBinding(BuyState& state, const QUuid& fieldID) {
    return bound(albumWordingAccess(state), fieldID);
}
TextBinding printBoxOptionBinding(BuyState& state, const QUuid& groupID) {
    return bound(printBoxOptionAccess(state), groupID);
}
TextBinding printBoxTextBinding(BuyState& state, const QUuid& fieldID) {
    return bound(printBoxWordingAccess(state), fieldID);
}

void applyAlbumTypeDefaults(BuyState& state) {
    state.setAlbum(withAlbumTypeDefaults(state.catalogue().settings(), state.album()));
}

void applyPrintBoxTypeDefaults(BuyState& state) {
    state.setPrintBox(withPrintBoxTypeDefaults(state.catalogue().settings(), state.printBox()));
}

// Each call adds another follower with its own remembered types, so a second call for the same
// state would run the defaults again on each change.
void followTypeChanges(BuyState& state) { new TypeChangeFollower(state); }

AlbumPreview albumPreview(const BuyState& state, double width, bool drawShadows) {
    return albumPreview(state.catalogue().settings(), state.album(), state.photos().items(), state.images(), width,
                        drawShadows);
}

PrintBoxPreview printBoxPreview(const BuyState& state, double width, bool drawShadows) {
    return printBoxPreview(state.catalogue().settings(), state.printBox(), state.images(), width, drawShadows);
}

std::unique_ptr<FittedProductView> makeAlbumDisplayView(BuyState& state) {
    // The preview and the contrast are rebuilt from the state on each paint, so an update() is
    // enough to bring the view up to date.
    auto view = std::make_unique<FittedProductView>([&state](QPainter& painter, const QRectF& space) {
        paintAlbumFitted(painter, space, albumPreview(state, 0, true), displayContext(state));
    });
    redrawOnChanges(*view, state, &BuyState::albumChanged);
    return view;
}

std::unique_ptr<FittedProductView> makePrintBoxDisplayView(BuyState& state) {
    auto view = std::make_unique<FittedProductView>([&state](QPainter& painter, const QRectF& space) {
        paintPrintBoxFitted(painter, space, printBoxPreview(state, 0, true), displayContext(state));
    });
    redrawOnChanges(*view, state, &BuyState::printBoxChanged);
    return view;
}

void addAlbumToCart(BuyState& state, ui::ShellRequests& shell) {
    // The argument count picks the longer overload here, so this is no recursion.
    addAlbumToCart(state.photos(), state.orders(), state.catalogue().settings(), state.images(), state.album(), shell);
}

void addPrintBoxToCart(BuyState& state, ui::ShellRequests& shell) {
    addPrintBoxToCart(state.orders(), state.catalogue().settings(), state.images(), state.printBox(), shell);
}

std::shared_ptr<jobs::Job> addTaggedPrintsToCart(BuyState& state, ui::ShellRequests& shell) {
    return addTaggedPrintsToCart(state.photos(), state.orders(), state.catalogue().settings(), state.images(),
                                 state.printDesign(), shell);
}

void readRowWidth(QWidget& row, BuyState& state) {
    // The buy:: qualifier is needed: the function being defined has the same name and would hide
    // the one in the outer namespace.
    buy::readRowWidth(row, [&state](double width) { state.setRowWidth(width); });
}

}  // namespace corvane::buy::products
