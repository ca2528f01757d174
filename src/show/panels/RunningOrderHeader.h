#pragma once
// The row above the running-order grid: "Slideshow", Add Images, Shuffle, and the gear that opens the
// slideshow settings popover below it. Shuffle acts on the photo library itself; adding images and opening the
// settings page are the Show screen's, asked by signals. The popover's content is built afresh each time it
// opens. Main thread; owned by the Show screen.

#include "slideshow/MusicPlan.h"

#include <QWidget>

namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
class Popover;
}  // namespace corvane::ui

namespace corvane::show {

class IntroSlideChoice;
class SlideshowSettingsView;

class RunningOrderHeader : public QWidget {
    Q_OBJECT
public:
    /// `intro` is the Show screen's choice of intro slides for this viewing; it must outlive the header.
    /// `probe` measures the fallback music file of the settings popover's Auto plan.
    RunningOrderHeader(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue, IntroSlideChoice& intro,
                       slideshow::DurationProbe probe, QWidget* parent = nullptr);

    /// Opens the settings popover below the gear (does nothing while it is open).
    void openSettings();
    void closeSettings();
    bool isSettingsOpen() const;
    /// The popover's content while it is open; null otherwise.
    SlideshowSettingsView* settingsView() const;
    ui::Popover* settingsPopover() const { return m_popover; }
    ui::Button* addImagesButton() const { return m_add; }
    ui::Button* shuffleButton() const { return m_shuffle; }
    ui::Button* settingsButton() const { return m_gear; }

Q_SIGNALS:
    /// "Add Images": the Show screen's import panel should open.
    void addImagesRequested();
    /// "More settings…" closed the popover: the settings page should open at the intro slides.
    void moreSettingsRequested();

private:
    store::PhotoLibrary& m_photos;
    store::StudioCatalogue& m_catalogue;
    IntroSlideChoice& m_intro;
    slideshow::DurationProbe m_probe;
    ui::Button* m_add;
    ui::Button* m_shuffle;
    ui::Button* m_gear;
    ui::Popover* m_popover;
};

}  // namespace corvane::show
