#pragma once
// Writes frames into a silent H.264 movie with libavformat and libx264: yuv420p at 30 frames a second, High
// profile, a bit rate of 0.18 bits per pixel and frame, a key frame at least every 30 frames, BT.709 colour
// (full-range RGB converted to limited-range video and tagged so). Frames are encoded as fast as the encoder
// takes them. The encoder lives in the media module (platform/LazyModule.h), opened by the first movie. One
// writer per movie, used on one thread; a writer destroyed before `finish` leaves an unfinished file for its
// owner to delete.

#include <QImage>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>

namespace corvane::make {

/// What the encoder is told beside the fixed settings; the benchmark hands the same to the command line.
struct MovieEncoding {
    QString preset = QStringLiteral("veryfast");  ///< libx264's speed preset (any but "ultrafast" keeps High)
    /// width × height × 30 × 0.18, truncated
    static qint64 bitRate(QSize size) { return qint64(double(size.width()) * double(size.height()) * 30 * 0.18); }
};

class MovieWriter {
public:
    virtual ~MovieWriter() = default;

    /// Creates (or replaces) the QuickTime movie at `path` for frames of `size` and writes its header. Fails
    /// with the reason: the media module or the encoder is missing, the file cannot be created, the encoder
    /// refuses the settings.
    static std::expected<std::unique_ptr<MovieWriter>, QString> open(const QString& path, QSize size,
                                                                     const MovieEncoding& encoding = {});

    /// Appends `frame` (RGB32 or ARGB32 premultiplied, the movie's size) as the next frame.
    virtual std::expected<void, QString> writeFrame(const QImage& frame) = 0;
    /// Appends the last written frame again without converting it (a held picture).
    virtual std::expected<void, QString> repeatFrame() = 0;
    /// Drains the encoder, writes the trailer and closes the file.
    virtual std::expected<void, QString> finish() = 0;
};

/// The media module's entry behind MovieWriter::open.
using OpenMovieEntry = std::expected<std::unique_ptr<MovieWriter>, QString> (*)(const QString& path, QSize size,
                                                                                const MovieEncoding& encoding);
inline constexpr char kOpenMovieEntry[] = "corvane_media_open_movie";

}  // namespace corvane::make
