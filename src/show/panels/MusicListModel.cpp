#include "show/panels/MusicListModel.h"

#include "platform/FileChooser.h"
#include "slideshow/AutoPlan.h"
#include "slideshow/MusicPlan.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>
#include <cmath>

namespace corvane::show {

MusicListModel::MusicListModel(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                               const IntroSlideChoice& intro)
    : m_photos(photos), m_catalogue(catalogue), m_intro(intro) {}

QString MusicListModel::summary() const {
    const AppSettings& settings = m_catalogue.settings();
    const std::size_t count = settings.musicTracks.size();
    if (count == 0) return QStringLiteral("No music");
    if (settings.autoSlideshow)
        return QString::number(count) + QStringLiteral(" song") + (count == 1 ? QString() : QStringLiteral("s"));
    const double target =
        slideshow::showLengthEstimate(m_photos.items().size(), settings, m_intro.enabledIntroSlides(settings));
    return slideshow::musicPlanSummary(settings.musicTracks, target);
}

QString MusicListModel::pickerLabel() const {
    if (const auto chosen = m_catalogue.settings().chosenTrack()) return chosen->filename;
    return QStringLiteral("Auto \u2014 best fit");
}

std::vector<MusicListModel::PickerEntry> MusicListModel::pickerEntries() const {
    const AppSettings& settings = m_catalogue.settings();
    std::vector<PickerEntry> entries;
    entries.push_back(
        {QStringLiteral("Auto \u2014 best fit for the show"), std::nullopt, !settings.chosenMusicFilename.has_value()});
    for (const MusicTrack& song : settings.musicTracks)
        entries.push_back({song.filename, song.filename, settings.chosenMusicFilename == song.filename});
    return entries;
}

void MusicListModel::chooseSong(const std::optional<QString>& filename) {
    m_catalogue.editSettings([&](AppSettings& s) { s.chosenMusicFilename = filename; });
}

void MusicListModel::removeSong(QUuid songID) {
    const auto& songs = m_catalogue.settings().musicTracks;
    const auto song = std::find_if(songs.begin(), songs.end(), [&](const MusicTrack& t) { return t.id == songID; });
    if (song != songs.end()) m_catalogue.removeMusicTrack(*song);
}

double MusicListModel::volume() const { return m_catalogue.settings().musicVolume; }

void MusicListModel::setVolume(double volume) {
    if (std::isnan(volume)) return;
    m_catalogue.editSettings([volume](AppSettings& s) { s.musicVolume = std::clamp(volume, 0.0, 1.0); });
}

bool MusicListModel::addSongs(platform::FileChooser& chooser) {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose songs for the slideshow soundtrack");
    request.multiple = true;
    request.extensions = songFileExtensions();
    request.kind = platform::FileKind::songs;
    const QStringList chosen = chooser.chooseToOpen(request);
    if (chosen.isEmpty()) return false;
    m_catalogue.importMusicTracks(chosen);
    return true;
}

}  // namespace corvane::show
