#pragma once
// The welcome slides of the "Slideshow" section, shown while they are switched on: one row per slide (its
// picture or symbol, its label, its duration, moves and removal), the buttons that add slides, and the intro
// music played under them. Adding, moving and removing slides and choosing the music go through the catalogue,
// which copies and deletes the files; the label and the duration are written into the settings at once.
// Main thread; owned by the Slideshow section.

#include "model/WelcomeSlide.h"
#include "settings/kit/RowList.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::platform {
class FileChooser;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

class SliderRow;

/// "%.1fs", a welcome slide's duration ("6.0s").
QString slideDurationText(double seconds);
/// The prompt of a slide's label field by kind.
QString slidePrompt(WelcomeSlide::Kind kind);

/// One slide's row, bound to the slide with `id` in the settings.
class WelcomeSlideRow : public QWidget {
    Q_OBJECT
public:
    WelcomeSlideRow(store::StudioCatalogue& catalogue, const WelcomeSlide& slide, QWidget* parent = nullptr);

    QUuid slideID() const { return m_id; }
    /// True when the row shows the slide's picture, false when it shows a symbol instead.
    bool showsPicture() const { return m_showsPicture; }
    QLineEdit* nameField() const { return m_name; }
    SliderRow* durationRow() const { return m_duration; }
    ui::Button* upButton() const { return m_up; }
    ui::Button* downButton() const { return m_down; }
    ui::Button* removeButton() const { return m_remove; }

private:
    QWidget* thumbnail(const WelcomeSlide& slide);
    void showName();

    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    bool m_showsPicture = false;
    QLineEdit* m_name;
    SliderRow* m_duration;
    ui::Button* m_up;
    ui::Button* m_down;
    ui::Button* m_remove;
};

class WelcomeSlidesPanel : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` and `files` belong to the page and outlive the panel.
    WelcomeSlidesPanel(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    QLabel* emptyText() const { return m_empty; }
    std::vector<WelcomeSlideRow*> rows() const;
    ui::Button* addImagesButton() const { return m_addImages; }
    ui::Button* addNameButton() const { return m_addName; }
    ui::Button* addNoticeButton() const { return m_addNotice; }
    QLabel* introMusicText() const { return m_musicText; }
    ui::Button* chooseMusicButton() const { return m_chooseMusic; }
    ui::Button* removeMusicButton() const { return m_removeMusic; }

    /// The open panel for pictures; the chosen ones become image slides in the panel's order.
    void chooseWelcomeSlideImages();
    /// The open panel for one audio file, which becomes the intro music.
    void chooseIntroMusic();

private:
    QWidget* buildButtons();
    QWidget* buildIntroMusicRow();
    /// Makes the rows again when slides were added, removed, moved or given another picture; the rows
    /// follow their slide's label and duration by themselves, so a slider being dragged is never replaced.
    void showSlides();
    void showIntroMusic();

    store::StudioCatalogue& m_catalogue;
    platform::FileChooser& m_files;
    QLabel* m_empty;
    QVBoxLayout* m_rows;
    /// One row per slide, made again when a slide's id, kind or picture differs.
    KeyedRows<WelcomeSlide, WelcomeSlideRow> m_slideRows;
    ui::Button* m_addImages = nullptr;
    ui::Button* m_addName = nullptr;
    ui::Button* m_addNotice = nullptr;
    QLabel* m_musicText = nullptr;
    ui::Button* m_chooseMusic = nullptr;
    ui::Button* m_removeMusic = nullptr;
};

}  // namespace corvane::settings
