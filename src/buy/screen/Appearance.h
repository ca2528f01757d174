#pragma once
// What the Buy screen does each time it appears, so that every product can be shown and priced at once:
// design slots without a frame, mount, album or print-box choice get the catalogue's defaults, built-in
// layouts the studio has hidden are replaced, the category is kept among the offered ones, the pane widths
// come from their preferences, and a design request left by another screen (a photo to design with) is
// taken over. Free functions over the screen's state and its store; the framed, category and layout steps
// run again when the catalogue values they read change. Main thread.

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::ui {
class DesignRequestInbox;
}

namespace corvane::buy {

class BuyState;

/// What the appearance completes, in order: framed, album and print-box defaults, the enabled category,
/// the pane widths, the Designs pane from the Folio and the layout defaults; the design request is taken
/// next, by `consumeDesignRequest`. (The keyboard and a pinned customer display are started by their owners
/// when the screen appears.)
void restoreBuyDesigns(BuyState& state);

/// Default frame and mount colour into the single, single-on-a-layout, collage and cluster slots that have
/// none; the first time on this screen also the catalogue's mount width (0 when negative or not a number;
/// not for clusters) and double-mount choice (not for the single-on-a-layout slot).
void applyFramedDefaults(BuyState& state);
/// The album's type, first size and part colours where none is chosen; photo cover off when the type
/// forbids it.
void applyAlbumDefaults(BuyState& state);
/// The print box's type and first size where none is chosen; its colour where none is chosen, and always
/// when the type has a single colour.
void applyPrintBoxDefaults(BuyState& state);
/// The first offered category when the current one is not offered.
void ensureEnabledCategory(BuyState& state);
/// Collage, cluster and wall-art slots on a built-in layout the studio hides move to the first visible
/// one of their list, else to the first custom layout of their kind (by name); then the selected cell is
/// kept inside the design.
void applyLayoutDefaults(BuyState& state);
/// Takes over the shell's design request, if any, placing its photo as the preview places a dropped one.
void consumeDesignRequest(BuyState& state, ui::DesignRequestInbox& inbox);

/// Runs appearance steps again while the screen is shown, once per change of what they read: the framed
/// defaults when the number of frames or the default frame changes, the category when the offered ones
/// change, the layout defaults when the hidden layouts change, and a design request as soon as one is left.
/// When another Folio is opened or made it starts the designs afresh (BuyState::forgetFolio) and completes
/// them as on appearing. Made with the screen; main thread.
class AppearanceFollower : public QObject {
    Q_OBJECT
public:
    AppearanceFollower(BuyState& state, ui::DesignRequestInbox& designRequests, QObject* parent = nullptr);

private:
    void settingsChanged();

    BuyState& m_state;
    std::size_t m_frameCount = 0;
    std::optional<QUuid> m_defaultFrameID;
    std::vector<QString> m_enabledCategories;
    std::vector<QString> m_hiddenLayouts;
};

}  // namespace corvane::buy
