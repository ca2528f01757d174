#pragma once
// The pictures of the video export: photos decoded upright at no more than the movie's long side, intro slides
// rendered once into frame-sized images by the player's own paint function, and the composer that stacks the
// layers of a segment into one frame. The composer belongs to one render pass and runs on its thread; it
// decodes the photo a layer will need next on the thread pool while the current frames are made.

#include "make/export/ExportTimeline.h"
#include "model/ImageItem.h"
#include "render/slideshow/IntroSlide.h"

#include <QFuture>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <map>
#include <optional>
#include <vector>

namespace corvane::make {

/// The picture of `path` upright, shrunk so that its long side is at most `maxPixel` and never enlarged; null
/// when the file is missing or is not a readable image.
QImage loadFrameImage(const QString& path, int maxPixel);

/// One intro slide drawn filling a `size` frame (one point per pixel) in its final appearance; none when the
/// frame cannot be made.
std::optional<QImage> renderIntroSlide(const slideshow::IntroSlideContent& content, QSize size);

class FrameComposer {
public:
    /// `introImages` are frame-sized; `photos` is the export's photo list, repeats included.
    FrameComposer(QSize size, std::vector<QImage> introImages, std::vector<ImageItem> photos);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    /// Draws `segment` at `progress` (0 to 1) into `frame` (RGB32, the composer's size): black, then each layer
    /// at its opacity, fitted whole and centred; a layer at 0.001 or less is neither drawn nor loaded, a photo
    /// that cannot be read is left out (and not tried again in this pass) and named by unreadablePhoto.
    void compose(QImage& frame, const Seg& segment, double progress);
    /// The position of the first photo that a frame needed and could not be read (its files vanished or do not
    /// decode); the frame is then not the show, and the caller stops.
    std::optional<int> unreadablePhoto() const { return m_unreadable; }
    /// After a frame of `segment`: drops the photos left behind (positions below k − 1 when its first layer is
    /// photo k) and starts decoding the position after the last one it shows.
    void advance(const Seg& segment);

    std::size_t cachedCount() const { return m_cache.size(); }
    /// How many photo positions were decoded so far (tests).
    int decodeCount() const { return m_decodes; }

private:
    struct Fitted {
        QImage image;  ///< scaled to the size it is drawn at; null when the photo could not be read
        QPoint origin;
    };

    Fitted fitted(const QImage& image) const;
    Fitted decode(int position) const;
    const Fitted* photo(int position);
    void prefetch(int position);

    QSize m_size;
    std::vector<QImage> m_intro;
    std::vector<ImageItem> m_photos;
    std::map<int, Fitted> m_cache;
    std::map<int, QFuture<Fitted>> m_pending;
    int m_decodes = 0;
    std::optional<int> m_unreadable;
};

}  // namespace corvane::make
