/*
 * Shows the slideshow's songs and lets the user add and remove them and set the music volume.
 * Clicks do not touch the rows: adding and removing go to the catalogue, whose slideshow signal
 * calls showSettings, and that brings the rows, the summary and the empty caption in line with the
 * stored list. The row builder is given to the row keeper at construction and is called from there
 * for a track that needs a row. The volume runs on its own through a binding to the setting.
 */
#include "settings/sections/MusicSection.h"

#include "platform/FileChooser.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/fields/AddButton.h"
#include "settings/fields/SliderRow.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::settings {

namespace {

constexpr int rowSpacing = 10;

}  // namespace

// Adds up the unrounded durations and formats only the sum, so fractions of a second are not lost
// song by song. Tracks of 100.5 and 80.5 seconds count as 181. An empty list gives a total of 0.
QString musicSummaryText(const std::vector<MusicTrack>& tracks) {
    double total = 0;
    for (const MusicTrack& track : tracks) total += track.duration;
    return platform::format::lld(std::int64_t(tracks.size())) + QStringLiteral(" songs · ") +
           formatMinutesSeconds(total) + QStringLiteral(" total");
}

QString musicVolumeText(double volume) {
    // 0.756 becomes 75.6 and then 75. The finite check catches NaN and infinity, which show as 0%,
    // and the bounds of 1e15 keep the conversion to a 64-bit integer in range, since converting a
    // larger double would be undefined.
    const double percent = std::trunc(volume * 100);
    // A volume outside 0 to 1 comes only from a damaged settings file; it still gets a number.
    const std::int64_t shown = std::isfinite(percent) ? std::int64_t(std::clamp(percent, -1e15, 1e15)) : 0;
    return platform::format::lld(shown) + QLatin1Char('%');
}

QWidget* musicSection(SettingsPageContext& context) { return new MusicSection(context.catalogue, context.files); }

// The row builder captures this section, so it must not be called after the section is gone; as a
// member, the row keeper goes with it.
MusicSection::MusicSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_files(files),
      m_songRows([this](const MusicTrack& track, std::size_t) { return songRow(track); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // The namespace is needed: inside this class the plain name finds the accessor helpText(),
    // which hides the free function.
    m_help = settings::helpText(
        QStringLiteral("No songs added yet. Upload a few — the slideshow picks the song that best matches the show "
                       "length, and chains to the next when one isn't long enough (without repeating a song)."));
    column->addWidget(m_help);
    // The songs get a container of their own, so one call hides them all and the layout holds
    // nothing but song rows.
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_rows);
    m_summary = settings::helpText({});
    column->addWidget(m_summary);

    m_add = makeAddButton(QStringLiteral("Add songs…"));
    connect(m_add, &QAbstractButton::clicked, this, &MusicSection::chooseSongs);
    column->addWidget(m_add, 0, Qt::AlignLeft);

    // The slider has no handler here: the binding reads and writes musicVolume, and
    // musicVolumeText turns the value into the text beside it.
    m_volume = new SliderRow(settingBinding(catalogue, &AppSettings::musicVolume, store::slideshowSettings),
                             SliderShape{}, musicVolumeText, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    m_volume->slider()->setAccessibleName(QStringLiteral("Volume"));
    auto* volume = new QHBoxLayout;
    volume->addWidget(ui::makeLabel(QStringLiteral("Volume"), ui::textFont(ui::TextStyle::Body), ui::colors::label()));
    volume->addWidget(m_volume);
    volume->addStretch(1);
    column->addLayout(volume);

    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &MusicSection::showSettings);
    showSettings();
}

// Reads the layout rather than a separate list, so the result follows what is placed there now.
// Layout items that hold no widget are passed over.
QList<QWidget*> MusicSection::songRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* row = m_rowsLayout->itemAt(i)->widget()) rows.append(row);
    return rows;
}

// Finds the button by type, which works because songRow puts one ui::Button in a row; a second one
// would make the result ambiguous.
ui::Button* MusicSection::removeButton(QWidget* row) { return row->findChild<ui::Button*>(); }

void MusicSection::chooseSongs() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose songs for the slideshow soundtrack");
    request.multiple = true;
    request.extensions = songFileExtensions();
    request.kind = platform::FileKind::songs;
    const QStringList chosen = m_files.chooseToOpen(request);
    // A cancelled panel gives an empty list. The new rows do not come from here but from the
    // catalogue's change signal.
    if (!chosen.isEmpty()) m_catalogue.importMusicTracks(chosen);
}

// The caption and the songs with their summary exclude each other. The summary text is set even
// while hidden, so it is never out of date when it appears.
void MusicSection::showSettings() {
    const AppSettings& settings = m_catalogue.settings();
    const bool empty = settings.musicTracks.empty();
    m_help->setVisible(empty);
    m_rows->setVisible(!empty);
    m_summary->setVisible(!empty);
    m_summary->setText(musicSummaryText(settings.musicTracks));
    m_songRows.show(*m_rowsLayout, settings.musicTracks);
}

// Builds the row without a parent, so the caller has to place it in a layout or own it. The texts
// are fixed at this point: the row does not follow later changes to the track.
QWidget* MusicSection::songRow(const MusicTrack& track) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);
    auto* note = new ui::SymbolIcon(QStringLiteral("music.note"), 16, ui::colors::secondaryLabel());
    layout->addWidget(note);
    // The stretch gives the file name the spare width, which keeps the length and the button at
    // the right edge.
    layout->addWidget(new ui::ElidedLabel(track.filename, ui::TextStyle::Body, ui::colors::label()), 1);
    layout->addWidget(
        ui::makeLabel(track.durationText(), ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel()));
    ui::Button* remove = trashButton();
    remove->setAccessibleName(QStringLiteral("Remove ") + platform::isolated(track.filename));
    // The handler keeps its own copy of the track, because the reference may point into the
    // settings list, which changes when songs are added or removed.
    connect(remove, &QAbstractButton::clicked, this, [this, track] { m_catalogue.removeMusicTrack(track); });
    layout->addWidget(remove);
    return row;
}

}  // namespace corvane::settings
