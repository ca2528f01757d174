#pragma once
// The content of the slideshow settings popover: Playback (Auto and its plan, or the seconds per slide and
// Repeat; the dissolve), the intro slides of this viewing with "More settings…", and the Music section, in a
// scroll area 300 points wide and at most 540 high. Every control writes the catalogue's settings at once.
// Main thread; owned by the popover.

#include "show/panels/SlideshowSettingsModel.h"

#include <QScrollArea>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::show {

class AutoPlanRow;
class MusicSection;
class StepperRow;

class SlideshowSettingsView : public QScrollArea {
    Q_OBJECT
public:
    SlideshowSettingsView(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue, IntroSlideChoice& intro,
                          slideshow::DurationProbe probe, QWidget* parent = nullptr);

    SlideshowSettingsModel& model() { return m_model; }
    QCheckBox* autoCheck() const { return m_auto; }
    AutoPlanRow* autoPlanRow() const { return m_plan; }
    StepperRow* perSlideStepper() const { return m_perSlide; }
    QCheckBox* repeatCheck() const { return m_repeat; }
    QLabel* repeatCaption() const { return m_repeatCaption; }
    StepperRow* dissolveStepper() const { return m_dissolve; }
    QCheckBox* introCheck() const { return m_intro; }
    /// The per-slide checkboxes shown now, in slide order.
    QList<QCheckBox*> introSlideChecks() const;
    QLabel* introCaption() const { return m_introCaption; }
    ui::Button* moreSettingsButton() const { return m_more; }
    MusicSection* musicSection() const { return m_music; }

Q_SIGNALS:
    /// "More settings…": the settings page should open on its display tab at the intro slides.
    void moreSettingsRequested();

private:
    QWidget* makePlayback();
    QWidget* makeIntro();
    void refresh();
    void rebuildIntroRows();

    SlideshowSettingsModel m_model;
    QCheckBox* m_auto;
    AutoPlanRow* m_plan;
    StepperRow* m_perSlide;
    QCheckBox* m_repeat;
    QLabel* m_repeatCaption;
    StepperRow* m_dissolve;
    QCheckBox* m_intro;
    QLabel* m_introCaption;
    QVBoxLayout* m_introRows;
    std::vector<SlideshowSettingsModel::IntroRow> m_shownIntroRows;
    ui::Button* m_more;
    MusicSection* m_music;
};

}  // namespace corvane::show
