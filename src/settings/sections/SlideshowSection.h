#pragma once
// The content of the "Slideshow" section of the Display & Presentation tab: how the slideshow is timed (a
// fixed time per slide, or the automatic fit to the song within a fastest and a slowest time per slide, the
// dissolve and the closing fade) and, below, the welcome slides with their intro music. Every control
// writes the settings at once; the slideshow player and the video export read them. Keeps no state of its
// own. Built by the page each time the section opens; main thread.

#include <QWidget>

#include <vector>

class QCheckBox;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::platform {
class FileChooser;
}

namespace corvane::settings {

struct SettingsPageContext;
class SliderRow;
class WelcomeSlidesPanel;

class SlideshowSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` and `files` belong to the page and outlive the section.
    SlideshowSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    QCheckBox* autoToggle() const { return m_auto; }
    SliderRow* slideDurationRow() const { return m_slideDuration; }
    SliderRow* fastestRow() const { return m_fastest; }
    SliderRow* slowestRow() const { return m_slowest; }
    SliderRow* dissolveRow() const { return m_dissolve; }
    SliderRow* endFadeRow() const { return m_endFade; }
    QCheckBox* welcomeToggle() const { return m_welcome; }
    WelcomeSlidesPanel* welcomePanel() const { return m_welcomePanel; }

private:
    /// Shows the rows of the timing the settings choose, and the welcome slides while they are on.
    void showSettings();

    store::StudioCatalogue& m_catalogue;
    QCheckBox* m_auto;
    SliderRow* m_slideDuration;
    SliderRow* m_fastest;
    SliderRow* m_slowest;
    SliderRow* m_dissolve;
    SliderRow* m_endFade;
    QCheckBox* m_welcome;
    WelcomeSlidesPanel* m_welcomePanel;
    std::vector<QWidget*> m_autoRows;
    std::vector<QWidget*> m_fixedRows;
};

/// The section's content as the page builds it.
QWidget* slideshowSection(SettingsPageContext& context);

}  // namespace corvane::settings
