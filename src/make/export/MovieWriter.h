#pragma once
// Writes frames into a silent H.264 movie with libavformat and libx264: yuv420p at 30 frames a second, High
// profile, a bit rate of 0.18 bits per pixel and frame, a key frame at least every 30 frames, BT.709 colour
// (full-range RGB converted to limited-range video and tagged so). Frames are encoded as fast as the encoder
// takes them. One writer per movie, used on one thread; a writer destroyed before `finish` leaves an
// unfinished file for its owner to delete.

#include <QImage>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>

namespace corvane::make {

/// What the encoder is told beside the fixed settings; the benchmark hands the same to the command line.
struct MovieEncoding {
    QString preset = QStringLiteral("veryfast");  ///< libx264's speed preset (any but "ultrafast" keeps High)
    static qint64 bitRate(QSize size);            ///< width × height × 30 × 0.18, truncated
};

class MovieWriter {
public:
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    /// Creates (or replaces) the QuickTime movie at `path` for frames of `size` and writes its header. Fails
    /// with the reason: the encoder is missing, the file cannot be created, the encoder refuses the settings.
    static std::expected<std::unique_ptr<MovieWriter>, QString> open(const QString& path, QSize size,
                                                                     const MovieEncoding& encoding = {});

    /// Appends `frame` (RGB32 or ARGB32 premultiplied, the movie's size) as the next frame.
    std::expected<void, QString> writeFrame(const QImage& frame);
    /// Appends the last written frame again without converting it (a held picture).
    std::expected<void, QString> repeatFrame();
    /// Drains the encoder, writes the trailer and closes the file.
    std::expected<void, QString> finish();


private:
    struct Private;
    explicit MovieWriter(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

/// libavutil's text for an error code.
QString avErrorText(int code);

}  // namespace corvane::make
