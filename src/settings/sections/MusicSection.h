#pragma once
// The content of the "Music" section of the Display & Presentation tab: the slideshow's song library (one
// row per song with its length and a remove button, the number of songs and their total length), adding
// songs through an open panel, and the music volume. The catalogue copies and deletes the song files; the
// volume slider writes the settings while it moves. Built by the page each time the section opens; main
// thread.

#include "model/MusicTrack.h"
#include "settings/kit/RowList.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::platform {
class FileChooser;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

class SliderRow;
struct SettingsPageContext;

/// "3 songs · 11:42 total": the number of songs and their lengths added up.
QString musicSummaryText(const std::vector<MusicTrack>& tracks);
/// "70%": the volume (0 to 1) as a whole percentage, cut towards zero.
QString musicVolumeText(double volume);

/// The section's content as the page builds it.
QWidget* musicSection(SettingsPageContext& context);

class MusicSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` and `files` belong to the page and outlive the section.
    MusicSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    QLabel* helpText() const { return m_help; }
    QLabel* summaryLabel() const { return m_summary; }
    ui::Button* addButton() const { return m_add; }
    SliderRow* volumeRow() const { return m_volume; }
    /// The song rows shown now, in list order.
    QList<QWidget*> songRows() const;
    /// The remove button of the song row `row`.
    static ui::Button* removeButton(QWidget* row);

    /// Asks for songs with an open panel and hands the chosen files to the catalogue; nothing when cancelled.
    void chooseSongs();

private:
    void showSettings();
    QWidget* songRow(const MusicTrack& track);

    store::StudioCatalogue& m_catalogue;
    platform::FileChooser& m_files;
    QLabel* m_help = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_summary = nullptr;
    ui::Button* m_add = nullptr;
    SliderRow* m_volume = nullptr;
    KeyedRows<MusicTrack> m_songRows;
};

}  // namespace corvane::settings
