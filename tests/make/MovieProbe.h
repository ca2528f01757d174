#pragma once
// Reads an exported movie back with libavformat for the export tests: its streams, sizes and codecs, the
// order of its top-level boxes, one decoded picture and its sound as mono samples.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::test {

struct MovieInfo {
    int streams = 0;
    QString videoCodec;
    QString profile;
    int width = 0;
    int height = 0;
    int fpsNum = 0;
    int fpsDen = 0;
    int videoFrames = 0;  ///< video packets in the file
    double duration = 0;  ///< the container's, seconds
    bool bt709 = false;   ///< the video stream is tagged BT.709, limited range
    bool hasAudio = false;
    QString audioCodec;
    int sampleRate = 0;
    int channels = 0;
    QStringList topBoxes;  ///< "ftyp", "moov", "mdat", … in file order
};

MovieInfo probeMovie(const QString& path);

/// The picture of video frame `index` (0 first), RGB32; null when the file has no such frame.
QImage decodedFrame(const QString& path, int index);

/// The sound, both channels averaged, at its own rate (48 kHz here).
std::vector<float> decodedSound(const QString& path);

/// A sine of `hertz` at half scale, 16-bit stereo WAV at 48 kHz, `seconds` long.
QByteArray sineWav(double hertz, double seconds);

}  // namespace corvane::test
