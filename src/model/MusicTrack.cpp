/*
 * Derives a song's length text and its path in the music folder, and maps its three fields to
 * JSON. Neither derived result is kept: both are worked out from the current fields on each call.
 */
#include "model/MusicTrack.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Format.h"

#include <cmath>
#include <cstdint>

namespace corvane {

QString MusicTrack::durationText() const { return formatMinutesSeconds(duration); }

QString formatMinutesSeconds(double value) {
    const double rounded = std::round(value);
    // Measured songs are always finite; anything outside a 64-bit second count has no sensible text.
    std::int64_t seconds = 0;
    // The upper bound is 2^63 as a double, the first value past the 64-bit range, so the strict
    // comparison keeps the cast defined; anything refused leaves `seconds` at 0.
    if (std::isfinite(rounded) && rounded > -9.2233720368547758e18 && rounded < 9.2233720368547758e18)
        seconds = static_cast<std::int64_t>(rounded);
    // Integer division and remainder truncate toward zero, as "%d:%02d" of a negative length would show.
    const std::int64_t minutes = seconds / 60;
    const std::int64_t rest = seconds % 60;
    QString secondsText = platform::format::lld(rest);
    // Pads a single digit from 0 to 9: 65 gives "1:05", whereas -65 has a rest of -5, stays
    // unpadded and reads "-1:-5".
    if (rest >= 0 && rest < 10) secondsText.prepend(QLatin1Char('0'));
    return platform::format::lld(minutes) + QLatin1Char(':') + secondsText;
}

QStringList songFileExtensions() {
    return {QStringLiteral("mp3"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
            QStringLiteral("mp4"),  QStringLiteral("wav"),  QStringLiteral("aif"),
            QStringLiteral("aiff"), QStringLiteral("flac"), QStringLiteral("ogg")};
}

std::optional<QString> MusicTrack::filePath() const {
    return platform::fileInFolder(platform::DataFolders::musicFolder(), filename);
}

void readJson(const json::Reader& r, MusicTrack& out) {
    r.field("id", out.id).field("filename", out.filename).field("duration", out.duration);
}

void writeJson(json::Writer& w, const MusicTrack& value) {
    w.field("id", value.id).field("filename", value.filename).field("duration", value.duration);
}

}  // namespace corvane
