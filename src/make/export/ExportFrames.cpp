#include "make/export/ExportFrames.h"

#include "jobs/Job.h"
#include "platform/RegularFile.h"
#include "render/slideshow/IntroSlidePaint.h"
#include "store/photos/Vips.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace corvane::make {

namespace {
constexpr double kInvisible = 0.001;
}

QImage loadFrameImage(const QString& path, int maxPixel) {
    if (path.isEmpty() || !platform::isRegularFile(path)) return {};
    const auto decoded = imaging::readUpright(path, maxPixel);
    if (!decoded) return {};
    const QImage image = imaging::toQImage(*decoded);
    if (image.isNull()) return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

std::optional<QImage> renderIntroSlide(const slideshow::IntroSlideContent& content, QSize size) {
    QImage frame(size, QImage::Format_RGB32);
    if (frame.isNull()) return std::nullopt;
    frame.fill(Qt::black);
    QImage picture;
    if (const auto file = content.pictureFile()) picture = loadFrameImage(*file, std::max(size.width(), size.height()));
    QPainter painter(&frame);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The loaded state is final: a picture slide without its picture shows the notice at once.
    slideshow::paintIntroSlide(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, picture, true);
    return frame;
}

FrameComposer::FrameComposer(QSize size, std::vector<QImage> introImages, std::vector<ImageItem> photos)
    : m_size(size), m_intro(std::move(introImages)), m_photos(std::move(photos)) {}

FrameComposer::~FrameComposer() {
    for (auto& [position, future] : m_pending) future.waitForFinished();
}

FrameComposer::Fitted FrameComposer::fitted(const QImage& image) const {
    if (image.isNull()) return {};
    const double scale = std::min(double(m_size.width()) / image.width(), double(m_size.height()) / image.height());
    const QSize drawn(std::max(1, int(std::lround(image.width() * scale))),
                      std::max(1, int(std::lround(image.height() * scale))));
    const QPoint origin((m_size.width() - drawn.width()) / 2, (m_size.height() - drawn.height()) / 2);
    // Scaled once per position, so that every frame of its fades and holds is a plain copy.
    QImage scaled =
        drawn == image.size() ? image : image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::move(scaled), origin};
}

FrameComposer::Fitted FrameComposer::decode(int position) const {
    const ImageItem& item = m_photos[std::size_t(position)];
    const int limit = std::max(m_size.width(), m_size.height());
    QImage image = loadFrameImage(item.originalPath, limit);
    // The display copy stands in for an original that was moved away.
    if (image.isNull()) image = loadFrameImage(item.displayPath, limit);
    return fitted(image);
}

void FrameComposer::prefetch(int position) {
    if (position < 0 || std::size_t(position) >= m_photos.size()) return;
    if (m_cache.contains(position) || m_pending.contains(position)) return;
    m_pending.emplace(position, QtConcurrent::run(&jobs::helperPool(), [this, position] { return decode(position); }));
}

const FrameComposer::Fitted* FrameComposer::photo(int position) {
    if (position < 0 || std::size_t(position) >= m_photos.size()) return nullptr;
    auto cached = m_cache.find(position);
    if (cached == m_cache.end()) {
        auto pending = m_pending.find(position);
        Fitted decoded = pending != m_pending.end() ? pending->second.result() : decode(position);
        if (pending != m_pending.end()) m_pending.erase(pending);
        ++m_decodes;
        cached = m_cache.emplace(position, std::move(decoded)).first;
    }
    return cached->second.image.isNull() ? nullptr : &cached->second;
}

void FrameComposer::compose(QImage& frame, const Seg& segment, double progress) {
    frame.fill(Qt::black);
    QPainter painter(&frame);
    for (const LDesc& layer : segment.layers) {
        const double opacity = std::clamp(layer.opacityAt(progress), 0.0, 1.0);
        if (opacity <= kInvisible) continue;
        painter.setOpacity(opacity);
        if (layer.src.kind == Source::Kind::intro) {
            if (layer.src.index < 0 || std::size_t(layer.src.index) >= m_intro.size()) continue;
            painter.drawImage(QPoint(0, 0), m_intro[std::size_t(layer.src.index)]);
        } else if (const Fitted* picture = photo(layer.src.index)) {
            painter.drawImage(picture->origin, picture->image);
        } else if (!m_unreadable && layer.src.index >= 0 && std::size_t(layer.src.index) < m_photos.size()) {
            m_unreadable = layer.src.index;
        }
    }
}

void FrameComposer::advance(const Seg& segment) {
    if (segment.layers.empty()) return;
    const Source& first = segment.layers.front().src;
    if (first.kind == Source::Kind::photo) {
        for (auto it = m_cache.begin(); it != m_cache.end() && it->first < first.index - 1;) it = m_cache.erase(it);
    }
    const Source& last = segment.layers.back().src;
    prefetch(last.kind == Source::Kind::photo ? last.index + 1 : 0);
}

}  // namespace corvane::make
