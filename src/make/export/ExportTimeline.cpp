#include "make/export/ExportTimeline.h"

#include "slideshow/ShowTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::make {

bool Seg::isStill() const {
    return std::all_of(layers.begin(), layers.end(), [](const LDesc& layer) { return layer.from == layer.to; });
}

double ExportTimeline::totalLength() const {
    double total = 0;
    for (const Seg& segment : segments) total += segment.dur;
    return total;
}

ExportTimeline buildSegments(std::size_t introCount, const std::vector<double>& introDurations, int photoCount,
                             double fade, double perPhoto, double endFade) {
    ExportTimeline timeline;
    std::vector<Seg>& list = timeline.segments;
    for (std::size_t i = 0; i < introCount; ++i) {
        const Source intro = Source::intro(int(i));
        const double hold = i < introDurations.size() ? introDurations[i] : 0;
        list.push_back({fade, {{intro, 0, 1}}});
        list.push_back({hold, {{intro, 1, 1}}});
        list.push_back({fade, {{intro, 1, 0}}});
    }
    if (introCount > 0) list.push_back({slideshow::kBlackAfterIntro, {}});
    list.push_back({fade, {{Source::photo(0), 0, 1}}});
    if (introCount > 0) timeline.introLength = timeline.totalLength();
    list.push_back({perPhoto, {{Source::photo(0), 1, 1}}});
    for (int k = 1; k < photoCount; ++k) {
        list.push_back({fade, {{Source::photo(k - 1), 1, 1}, {Source::photo(k), 0, 1}}});
        list.push_back({perPhoto, {{Source::photo(k), 1, 1}}});
    }
    list.push_back({endFade, {{Source::photo(std::max(photoCount, 1) - 1), 1, 0}}});
    return timeline;
}

int totalFrameCount(double seconds) {
    const double frames = std::round(seconds * kExportFps);
    if (!(frames >= 1)) return 1;
    return frames >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(frames);
}

SegmentCursor::SegmentCursor(const std::vector<Seg>& segments) : m_segments(segments) {
    double start = 0;
    m_starts.reserve(segments.size());
    for (const Seg& segment : segments) {
        m_starts.push_back(start);
        start += segment.dur;
    }
}

std::size_t SegmentCursor::seek(double t) {
    while (m_index + 1 < m_starts.size() && m_starts[m_index + 1] <= t) ++m_index;
    return m_index;
}

double SegmentCursor::progress(double t) const {
    if (m_segments.empty()) return 1;
    const double length = m_segments[m_index].dur;
    if (!(length > 0)) return 1;
    return std::clamp((t - m_starts[m_index]) / length, 0.0, 1.0);
}

}  // namespace corvane::make
