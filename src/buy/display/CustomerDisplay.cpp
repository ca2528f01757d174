/*
 * Keeps the customer's screen in step with the Buy state. Mode changes go through
 * updateCustomerDisplay, which presents the product or dismisses the window; changes to what is
 * shown go through refreshContent, which swaps the content of the open window when the signature
 * differs. The comparison of saved designs uses the same presenter through
 * updateCompareOnCustomerDisplay. While it shows, the session's presentingCompare flag makes the
 * product paths stand back, so the flag must be cleared before the product can return.
 */
#include "buy/display/CustomerDisplay.h"

#include "buy/state/ProductSettings.h"
#include "buy/display/DisplayMode.h"
#include "buy/display/ProductCompare.h"
#include "buy/preview/RoomWall.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/DimensionText.h"
#include "platform/ScreenWatcher.h"
#include "render/display/CustomerDisplayScreen.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/ScreenScale.h"
#include "render/display/WatermarkOverlay.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

namespace {

/// An empty black view for a designer that gave no picture.
std::unique_ptr<QWidget> orBlack(std::unique_ptr<QWidget> view) {
    return view ? std::move(view) : std::make_unique<display::PresentationProductView>(QImage());
}

}  // namespace

// The signature and the pane count are taken from the state at the start, so that the first
// signals are measured against it and not against empty values.
CustomerDisplay::CustomerDisplay(BuyState& state, DisplayPictures pictures, QObject* parent)
    : QObject(parent),
      m_state(state),
      m_pictures(std::move(pictures)),
      m_signature(presentationSignature(state)),
      m_paneCount(state.orders().savedDesigns().size()) {
    // The wall of the room left is remembered and that of the room entered put up, before the display
    // follows the new room.
    connect(&state.session(), &BuySession::selectedRoomChanged, this,
            [&state](const std::optional<RoomScene>& from) { roomChanged(state, from); });
    // Everything the display shows refreshes it while it shows the product.
    connect(&state, &BuyState::designChanged, this, &CustomerDisplay::refreshContent);
    // A braced list needs one pointer type, so a signal can join a loop only when its parameters
    // match the others'. selectedRoomChanged, which carries the room left, is connected by itself.
    for (auto signal : {&BuySession::roomOffsetChanged, &BuySession::roomPinnedChanged, &BuySession::pinDragChanged,
                        &BuySession::roomDragSettledChanged, &BuySession::roomLiveHiddenChanged})
        connect(&state.session(), signal, this, &CustomerDisplay::refreshContent);
    for (auto signal : {&BuyState::actualSizeOverrideChanged, &BuyState::previewSizeChanged, &BuyState::albumChanged,
                        &BuyState::digitalSelectionChanged, &BuyState::printBoxChanged, &BuyState::framed3DChanged,
                        &BuyState::album3DChanged})
        connect(&state, signal, this, &CustomerDisplay::refreshContent);
    // Qt calls slots in the order they were connected, so this has to stay below the connection to
    // roomChanged.
    connect(&state.session(), &BuySession::selectedRoomChanged, this, &CustomerDisplay::refreshContent);
    followProductSettings(state.catalogue(), this, &CustomerDisplay::refreshContent);
    // The customer display's watermark names the company.
    connect(&state.catalogue(), &store::StudioCatalogue::makeSettingsChanged, this, &CustomerDisplay::refreshContent);
    // A photo tagged or untagged changes the digital files shown.
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &CustomerDisplay::refreshContent);

    connect(&state.presenter(), &display::PresentationController::isPresentingChanged, this,
            &CustomerDisplay::presenterStateChanged);
    connect(&state.session(), &BuySession::showCompareChanged, this, &CustomerDisplay::updateCompareOnCustomerDisplay);
    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, &CustomerDisplay::paneCountChanged);
    // The selection can change while no comparison is open; it reaches the display only while one
    // is.
    connect(&state.session(), &BuySession::compareSelectionChanged, this, [this] {
        if (m_state.session().showCompare()) updateCompareOnCustomerDisplay();
    });
    connect(&state.catalogue(), &store::StudioCatalogue::singleScreenOnlyChanged, this, [this] {
        updateCustomerDisplay();
        Q_EMIT controlsChanged();
    });
    connect(&state, &BuyState::customerDisplayModeRawChanged, this, &CustomerDisplay::controlsChanged);
    connect(&state, &BuyState::actualSizeOverrideChanged, this, &CustomerDisplay::controlsChanged);
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, this,
            &CustomerDisplay::controlsChanged);
}

CustomerDisplay::~CustomerDisplay() {
    // The state's presenter outlives this controller: nothing may be left on the client's screen that no
    // one answers.
    disconnect(&m_state.presenter(), nullptr, this, nullptr);
    m_state.presenter().dismiss();
}

std::optional<platform::ScreenEntry> CustomerDisplay::customerScreen() const {
    return display::customerDisplayScreen(m_state.catalogue());
}

std::optional<double> CustomerDisplay::customerPointsPerInch() const {
    const auto screen = customerScreen();
    if (!screen) return std::nullopt;
    return display::customerPointsPerInch(*screen, m_state.catalogue().settings().customerScreenWidthInches);
}

bool CustomerDisplay::showsActualSizeButton() const {
    return customerScreen().has_value() && displayModeShows(m_state.customerDisplayModeRaw());
}

void CustomerDisplay::updateCustomerDisplay() {
    // The mode may change during a comparison without disturbing it. When the comparison ends,
    // updateCompareOnCustomerDisplay clears the flag and calls this, which then applies the mode
    // of that moment.
    if (m_state.session().presentingCompare()) return;
    const auto screen = customerScreen();
    if (displayModeShows(m_state.customerDisplayModeRaw()) && screen)
        m_state.presenter().present(customerDisplayContent(), *screen);
    else
        m_state.presenter().dismiss();
}

// The new mode is stored first because updateCustomerDisplay reads it back from the state.
void CustomerDisplay::cycleMode() {
    m_state.setCustomerDisplayModeRaw(nextDisplayMode(m_state.customerDisplayModeRaw()));
    updateCustomerDisplay();
}

void CustomerDisplay::toggleActualSize() {
    m_state.setActualSizeOverride(!m_state.actualSizeOverride());
    updateCustomerDisplay();
}

QImage CustomerDisplay::designPicture() const { return m_pictures.design ? m_pictures.design() : QImage(); }

// The first match wins: the category's 3D view, the category's own view, the room, actual size or
// mirror, and last the plain product. A category that is listed but is not in 3D and has no view
// of its own goes on to the general choices.
std::unique_ptr<QWidget> CustomerDisplay::presentationContent() const {
    const BuyState& s = m_state;
    const AppSettings& settings = s.catalogue().settings();
    const auto shown = m_pictures.categories.find(s.design().category);
    if (shown != m_pictures.categories.end()) {
        const CategoryDisplay& rule = shown->second;
        if (rule.in3D && rule.in3D(s)) return std::make_unique<display::Mirror3DView>(&s.scene3DHub());
        if (rule.view) return orBlack(rule.view());
    }

    // Asked for only after the category rules, so a category with its own view never calls for the
    // design picture.
    const QImage picture = designPicture();
    if (auto room = roomDisplayContent(s, picture))
        return std::make_unique<display::PresentationRoomView>(std::move(*room));
    // The override beats the mirror setting. If the customer screen gives no points per inch, the
    // choice falls to the plain product view and not to the mirror, since the mirror is tried only
    // when actual size is not wanted.
    if (s.actualSizeOverride() || settings.presenterMode == PresenterMode::actualSize) {
        if (const auto ppi = customerPointsPerInch()) {
            const QSizeF inches = s.product().outer;
            return std::make_unique<display::PresentationActualSizeView>(display::PresentationActualSizeView::Content{
                picture, inches, *ppi, dimensionText(settings, inches.width(), inches.height())});
        }
    } else if (settings.presenterMode == PresenterMode::mirror) {
        return std::make_unique<display::PresentationMirrorView>(picture, s.previewSize());
    }
    return std::make_unique<display::PresentationProductView>(picture);
}

// The margin goes on first and the watermark last, so the watermark lies over the margin as well
// as the picture.
std::unique_ptr<QWidget> CustomerDisplay::customerDisplayContent() const {
    const AppSettings& settings = m_state.catalogue().settings();
    std::unique_ptr<QWidget> content = presentationContent();
    if (settings.presenterMargin > 0)
        content = std::make_unique<display::PresenterMargin>(settings.presenterMargin, std::move(content));
    return display::WatermarkOverlay::over(std::move(content), m_state.preferences(), settings.watermarkText());
}

// Many signals lead here, and one change may raise several; the signature lets only a real
// difference rebuild the content. Anything new that the presentation shows must therefore enter
// presentationSignature as well as have its signal connected, or its changes will not reach the
// open window.
void CustomerDisplay::refreshContent() {
    PresentationSignature now = presentationSignature(m_state);
    if (now == m_signature) return;
    // Stored before the checks below, so it moves on even while nothing is presented or a
    // comparison shows. Nothing is lost by that: updateCustomerDisplay builds its content afresh
    // from the state.
    m_signature = std::move(now);
    display::PresentationController& presenter = m_state.presenter();
    if (!presenter.isPresenting() || m_state.session().presentingCompare()) return;
    // In place: the window is neither made again nor moved.
    if (display::CustomerWindow* window = presenter.window()) window->setContent(customerDisplayContent());
}

// Starts or rebuilds the comparison when there is one to show and a screen to show it on, and
// otherwise ends one that is showing. With neither, it leaves the display alone.
void CustomerDisplay::updateCompareOnCustomerDisplay() {
    const auto screen = customerScreen();
    if (comparesSavedDesigns(m_state) && screen) {
        m_state.session().setPresentingCompare(true);
        m_state.presenter().present(
            display::WatermarkOverlay::over(std::make_unique<ProductCompareView>(customerCompareConfig(m_state)),
                                            m_state.preferences(), m_state.catalogue().settings().watermarkText()),
            *screen);
    } else if (m_state.session().presentingCompare()) {
        // Must come before updateCustomerDisplay, which returns at once while the flag is up. The
        // product then comes back or the window goes, by the mode and the screen.
        m_state.session().setPresentingCompare(false);
        updateCustomerDisplay();
    }
}

void CustomerDisplay::presenterStateChanged(bool presenting) {
    // The client pressed Escape or the screen went while the comparison showed: it ends here too.
    if (!presenting && m_state.session().presentingCompare()) {
        // The flag falls before showCompare does. With it still up, the slot on showCompareChanged
        // could take its ending branch and present the product again on the screen just left.
        m_state.session().setPresentingCompare(false);
        m_state.session().setShowCompare(false);
    }
    Q_EMIT controlsChanged();
}

// Compares the number of saved designs only: going from 2 to 3 updates the comparison, while a
// change that leaves 2 does not.
void CustomerDisplay::paneCountChanged() {
    const std::size_t count = m_state.orders().savedDesigns().size();
    if (count == m_paneCount) return;
    m_paneCount = count;
    updateCompareOnCustomerDisplay();
}

// Index 2 is the pinned mode, which screenDisappeared leaves stored so that it can be taken up
// again here.
void CustomerDisplay::screenAppeared() {
    if (displayModeIndex(m_state.customerDisplayModeRaw()) == 2) updateCustomerDisplay();
}

// With the flag cleared before the dismissal, presenterStateChanged does not take this for the
// client ending the comparison, and showCompare is left as it was.
void CustomerDisplay::screenDisappeared() {
    m_state.session().setPresentingCompare(false);
    m_state.presenter().dismiss();
    if (displayModeIndex(m_state.customerDisplayModeRaw()) == 1)
        m_state.setCustomerDisplayModeRaw(QStringLiteral("off"));
}

}  // namespace corvane::buy
