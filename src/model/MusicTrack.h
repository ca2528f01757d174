#pragma once
// A song of the slideshow music list: a file in the data folder's "music" folder and its measured length.
// Plain value held in the settings record.

#include "model/JsonFwd.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {

struct MusicTrack {
    QUuid id = QUuid::createUuid();
    QString filename;     ///< name of the file in the "music" folder, as stored
    double duration = 0;  ///< seconds, measured when the song was added

    /// formatMinutesSeconds(duration).
    QString durationText() const;

    /// The track's file in the "music" folder, using only the last component of `filename`; none when the
    /// stored name is not a usable file name.
    std::optional<QString> filePath() const;

    bool operator==(const MusicTrack&) const = default;
};

/// Seconds as "%d:%02d" minutes and seconds, rounded to the nearest second (halves away from zero), minutes
/// not limited to 59: 59.5 gives "1:00", 185.4 gives "3:05", 3600 gives "60:00". A value that is not finite,
/// or beyond the range of a 64-bit second count, gives "0:00".
QString formatMinutesSeconds(double seconds);

/// The file extensions offered when songs are chosen, lower case, without the dot.
QStringList songFileExtensions();

// Every key is optional on reading.
void readJson(const json::Reader& r, MusicTrack& out);
void writeJson(json::Writer& w, const MusicTrack& value);

}  // namespace corvane
