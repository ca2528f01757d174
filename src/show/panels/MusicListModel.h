#pragma once
// What the music section of the slideshow settings popover shows and does: the summary of how the songs
// cover the show, the song menu (Auto or one pinned song), the song rows, the volume, and adding and removing
// songs. Songs, the pinned song and the volume are studio settings written through the catalogue. No widgets.
// Main thread; the photos, the catalogue and the intro choice outlive it.

#include "show/panels/IntroSlideChoice.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::platform {
class FileChooser;
}
namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::show {

class MusicListModel {
public:
    MusicListModel(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue, const IntroSlideChoice& intro);

    /// "No music"; with Auto on the number of songs; else how the songs cover the manually timed show.
    QString summary() const;
    /// The menu's label: the pinned song's file name, or "Auto — best fit".
    QString pickerLabel() const;

    struct PickerEntry {
        QString title;
        std::optional<QString> filename;  ///< none: Auto
        bool checked;
    };
    /// "Auto — best fit for the show", then one entry per song in stored order.
    std::vector<PickerEntry> pickerEntries() const;
    /// Pins the song with `filename`, or leaves the choice to Auto when none.
    void chooseSong(const std::optional<QString>& filename);
    /// Removes the song with `songID` and its file at once; an unknown id changes nothing.
    void removeSong(QUuid songID);
    double volume() const;
    /// Sets the music volume, kept between 0 and 1; a value that is not a number changes nothing.
    void setVolume(double volume);
    /// Asks for songs with an open panel and adds the chosen ones; false when the panel was cancelled.
    bool addSongs(platform::FileChooser& chooser);

private:
    store::PhotoLibrary& m_photos;
    store::StudioCatalogue& m_catalogue;
    const IntroSlideChoice& m_intro;
};

}  // namespace corvane::show
