#pragma once
// The Show screen's state and actions without a window: the screens offered and the customer-screen choice,
// the selected and the dragged photo, the intro slides switched off for this viewing, Play and Stop, the
// screen's keys, the removal prompt, the three import routes and what the end of an import tells the user.
// The widgets lay this out and forward their events here; tests drive it directly. One per Show screen,
// owned by its view; the open Folio and the controller outlive it. Main thread.

#include "platform/ScreenDirectory.h"
#include "model/WelcomeSlide.h"
#include "show/screen/ShowScreenRules.h"
#include "slideshow/MusicPlan.h"

#include <QObject>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class FileChooser;
class Prompter;
}  // namespace corvane::platform

namespace corvane::show {

class IntroSlideChoice;
class SlideshowController;

class ShowScreen : public QObject {
    Q_OBJECT
public:
    struct Services {
        store::PhotoLibrary& photos;
        store::OrderBook& orders;
        store::StudioCatalogue& catalogue;
        /// The Folio as a whole, for removing a photo with its cart lines.
        store::FolioActions& folio;
        SlideshowController& slideshow;
        platform::Prompter& prompter;
        platform::FileChooser& files;
        /// The screens attached now, in the system's order.
        std::function<std::vector<platform::ScreenEntry>()> screens;
        /// Song lengths for the Auto plan's fallback song.
        slideshow::DurationProbe probe;
        /// True while a modal question or sheet is on screen (the quit prompt, an alert): the end of an
        /// import then offers no sheet over it. None: never.
        std::function<bool()> isAsking = {};
    };

    explicit ShowScreen(Services services, QObject* parent = nullptr);
    ~ShowScreen() override;

    store::PhotoLibrary& photos() const { return m_services.photos; }
    store::StudioCatalogue& catalogue() const { return m_services.catalogue; }
    SlideshowController& slideshow() const { return m_services.slideshow; }

    // ---- customer screen -------------------------------------------------------------------------------
    const std::vector<platform::ScreenEntry>& screens() const { return m_screens; }
    /// Reloads the screens and keeps the catalogue's choice while its screen is attached, else falls back to the
    /// second screen, else the first.
    void refreshScreens();
    /// Chooses the default screen when none is chosen; a choice already made stands.
    void ensureDisplayChosen();
    /// The Display picker's choice: the screen at `index` of screens().
    void chooseScreen(int index);
    /// The picker row of the catalogue's choice; none when no listed screen has it.
    std::optional<int> chosenScreenIndex() const;

    // ---- play ----------------------------------------------------------------------------------------
    /// The Auto plan for the running order and the intro slides of the next show.
    slideshow::AutoPlan autoPlan() const;
    /// The Play button is enabled: the Folio has photos and the mode can play.
    bool isPlayEnabled() const;
    /// Play: a show of the running order on the customer screen, timed by hand or by the Auto plan; nothing
    /// without a screen, or under Auto without a ready plan.
    void startSlideshow();
    void stopSlideshow();

    // ---- intro slides of this viewing ------------------------------------------------------------------
    /// The slides switched off for this viewing (the settings popover edits it).
    IntroSlideChoice& intro() const { return *m_intro; }
    std::vector<WelcomeSlide> enabledIntroSlides() const;

    // ---- running order -------------------------------------------------------------------------------
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    void select(std::optional<QUuid> photoID);
    std::optional<QUuid> draggingID() const { return m_draggingID; }
    /// A photo's drag starts (none: the drag ended).
    void setDraggingID(std::optional<QUuid> photoID);
    /// The dragged photo entered `target`'s cell, or was dropped on it: it moves just before it. A drop also
    /// ends the drag. Nothing moves without a photo being dragged.
    void dragEntered(QUuid target);
    void dropped(QUuid target);
    /// Asks before removing the selected photo from the Folio; on "Remove" it goes and nothing is selected.
    /// False when no photo is selected.
    bool confirmRemoveSelected();
    /// A key press while the screen is shown; true when the screen used it (its action then runs on the next
    /// turn of the event loop, after the press has been handled).
    bool handleKey(const ShowKeyPress& press);

    // ---- import --------------------------------------------------------------------------------------
    /// The open panel for JPEG files and folders; the choice goes to the photo library's import.
    void openImportPanel();
    /// Files and folders dropped on the screen, handed to the import unfiltered.
    void importDropped(const QStringList& paths);
    void cancelImport();
    /// The onboarding sheet is asked for: after the first import into a Folio whose client has no name that
    /// ran to its end or was stopped from this screen, while nothing else asks a question on screen. An
    /// import stopped for other reasons (quitting, another Folio) offers nothing. Each viewing is offered it
    /// once: opening another Folio or making a new one offers it again.
    bool showIngestOnboarding() const { return m_showIngestOnboarding; }
    /// The sheet closed (the sheet itself marks the Folio changed and saves it).
    void closeIngestOnboarding();

Q_SIGNALS:
    void screensChanged();
    void selectedIDChanged();
    void draggingIDChanged();
    void showIngestOnboardingChanged();

private:
    void importFinished(bool wasImporting, bool isImporting);
    void reportSkippedFiles();

    Services m_services;
    std::vector<platform::ScreenEntry> m_screens;
    std::optional<QUuid> m_selectedID;
    std::optional<QUuid> m_draggingID;
    IntroSlideChoice* m_intro = nullptr;
    bool m_wasImporting = false;
    /// The import under way ended by itself or by this screen's Cancel, not by something stopping it.
    bool m_importEnded = false;
    bool m_didPromptIngest = false;
    bool m_showIngestOnboarding = false;
};

}  // namespace corvane::show
