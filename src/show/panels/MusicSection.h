#pragma once
// The Music section of the slideshow settings popover: the summary of how the songs cover the show, the
// song menu (Auto or a pinned song), one row per song with its length and a remove button, the volume slider
// and "Add songs…". Redrawn from the settings on every change. Main thread; owned by its parent.

#include "show/panels/MusicListModel.h"

#include <QWidget>

class QLabel;
class QSlider;
class QVBoxLayout;

class QMenu;

namespace corvane::ui {
class Button;
class ElidedLabel;
}  // namespace corvane::ui

namespace corvane::show {

class MusicSection : public QWidget {
    Q_OBJECT
public:
    MusicSection(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue, const IntroSlideChoice& intro,
                 QWidget* parent = nullptr);

    MusicListModel& model() { return m_model; }
    QString summaryText() const;
    /// The song menu's button (its text is the menu's label) and the menu it opens, built afresh.
    ui::Button* songMenuButton() const { return m_picker; }
    QMenu* makeSongMenu();
    QSlider* volumeSlider() const { return m_volume; }
    ui::Button* addButton() const { return m_add; }
    /// The remove buttons of the song rows, in song order.
    QList<ui::Button*> removeButtons() const;

private:
    void refresh();
    void rebuildSongRows();

    store::StudioCatalogue& m_catalogue;
    MusicListModel m_model;
    QLabel* m_summary;
    QLabel* m_empty;
    QWidget* m_songs;  ///< picker row, song rows and volume row
    ui::Button* m_picker;
    QVBoxLayout* m_songRows;
    QList<QUuid> m_shownSongs;
    QSlider* m_volume;
    ui::Button* m_add;
};

}  // namespace corvane::show
