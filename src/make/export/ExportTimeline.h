#pragma once
// The video export's timeline: the show as a list of segments, each a length of time with at most two picture
// layers whose opacities run linearly across it (intro slides fading in and out of black, a black second,
// the photos fading in, holding and cross-fading, the final fade), and the walk through it at 30 frames a
// second. Plain values and pure functions; any thread.

#include <cstddef>
#include <vector>

namespace corvane::make {

/// Frames per second of every exported movie.
inline constexpr int kExportFps = 30;

/// What a layer shows: an intro image (index into the rendered intro images) or the photo at a position of the
/// export's photo list (a photo that repeats has one position per appearance).
struct Source {
    enum class Kind { intro, photo };
    Kind kind = Kind::photo;
    int index = 0;

    static Source intro(int i) { return {Kind::intro, i}; }
    static Source photo(int k) { return {Kind::photo, k}; }
    bool operator==(const Source&) const = default;
};

/// One layer of a segment: its opacity, 0 to 1, at the segment's start and end.
struct LDesc {
    Source src;
    double from = 0;
    double to = 0;

    double opacityAt(double progress) const { return from + (to - from) * progress; }
    bool operator==(const LDesc&) const = default;
};

/// One segment: a length in seconds and its layers, bottom first (none: black).
struct Seg {
    double dur = 0;
    std::vector<LDesc> layers;

    /// Every frame of the segment is the same picture.
    bool isStill() const;
    bool operator==(const Seg&) const = default;
};

struct ExportTimeline {
    std::vector<Seg> segments;
    /// When the first photo has fully faded in after the intro slides; 0 without intro images.
    double introLength = 0;

    double totalLength() const;
};

/// The segments of a show: per intro image a fade-in (F), its hold and a fade-out (F); one black second when
/// there were intro images; the first photo's fade-in (F) and hold (P); per later position a cross-fade (F)
/// over the previous photo and a hold (P); the final fade (E). `introDurations` holds one hold per intro
/// image; `photoCount` is at least 1.
ExportTimeline buildSegments(std::size_t introCount, const std::vector<double>& introDurations, int photoCount,
                             double fade, double perPhoto, double endFade);

/// Frames of a movie `seconds` long at 30 per second: rounded, halves away from zero, at least 1.
int totalFrameCount(double seconds);

/// Finds the segment of each frame, moving only forward through the list.
class SegmentCursor {
public:
    explicit SegmentCursor(const std::vector<Seg>& segments);

    /// Moves to the segment of time `t` (seconds; never less than the last call's) and returns its index. The
    /// last segment holds every time after it.
    std::size_t seek(double t);
    /// How far `t` lies into the current segment, 0 to 1 (1 for a segment of no length).
    double progress(double t) const;

private:
    const std::vector<Seg>& m_segments;
    std::vector<double> m_starts;
    std::size_t m_index = 0;
};

}  // namespace corvane::make
