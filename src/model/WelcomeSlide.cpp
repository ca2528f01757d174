/*
 * Gives welcome slides their titles and picture paths, converts them to and from JSON, and fits
 * their durations to an intro track. The fitting first raises each duration to a minimum, then
 * scales them all by one common factor, so their proportions to each other are kept.
 */
#include "model/WelcomeSlide.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvane {

namespace {
// Applies before fitting only; a fitted slide can end up shorter than this.
constexpr double kMinimumSlideSeconds = 0.3;
constexpr double kShortestFittedIntro = 1.0;
}  // namespace

QString WelcomeSlide::displayTitle() const {
    if (!name.isEmpty()) return name;
    switch (kind) {
        case Kind::image:
            return QStringLiteral("Image slide");
        case Kind::customerName:
            return QStringLiteral("Customer's name");
        case Kind::notice:
            return QStringLiteral("“No photography” notice");
    }
    return QString();
}

// An absent result covers both a slide without a picture name and a name that cannot be used.
std::optional<QString> WelcomeSlide::imagePath() const {
    if (!imageFilename) return std::nullopt;
    return platform::fileInFolder(platform::DataFolders::brandingFolder(), *imageFilename);
}

size_t qHash(const WelcomeSlide& slide, size_t seed) noexcept {
    return qHashMulti(seed, slide.id, static_cast<int>(slide.kind), slide.imageFilename.has_value(),
                      slide.imageFilename.value_or(QString()), slide.duration, slide.name);
}

std::vector<double> fitWelcomeSlideDurations(const std::vector<WelcomeSlide>& slides, std::optional<double> introLength,
                                             double fade) {
    // NaN is tested separately because std::max(NaN, 0.3) returns its first argument, NaN, which
    // would then spoil the total and with it every fitted duration.
    std::vector<double> base;
    base.reserve(slides.size());
    for (const WelcomeSlide& slide : slides)
        base.push_back(std::isnan(slide.duration) ? kMinimumSlideSeconds
                                                  : std::max(slide.duration, kMinimumSlideSeconds));

    // An infinite intro length is as unreadable as a missing one: fitting to it would never end the show.
    if (!introLength || !std::isfinite(*introLength) || !(*introLength > kShortestFittedIntro) || slides.empty())
        return base;

    // With two slides, a fade of 0.5 and an intro of 10 s, available is 10 - (0.5 + 2 + 1) = 6.5,
    // so bases of 6 and 4 become 3.9 and 2.6. An intro of 4 s leaves only 0.5, so the target is 2
    // and they become 1.2 and 0.8.
    const double n = static_cast<double>(slides.size());
    // Every slide fades in and out, and the sequence has one more second and one more fade.
    const double available = *introLength - (fade + (fade * 2.0 * n + 1.0));
    // On average at least one second a slide.
    const double target = available >= n ? available : n;
    // The start value must be 0.0: an integer 0 would make the sum an integer and drop the
    // fractions at each step.
    const double total = std::accumulate(base.begin(), base.end(), 0.0);
    if (!(total > 0)) return base;

    std::vector<double> fitted;
    fitted.reserve(base.size());
    for (double b : base) fitted.push_back(target * b / total);
    return fitted;
}

void readJson(const json::Reader& r, WelcomeSlide& out) {
    r.field("id", out.id)
        .field("kind", out.kind)
        .field("imageFilename", out.imageFilename)
        .field("duration", out.duration)
        .field("name", out.name);
}

void writeJson(json::Writer& w, const WelcomeSlide& value) {
    w.field("id", value.id)
        .field("kind", value.kind)
        .optional("imageFilename", value.imageFilename)
        .field("duration", value.duration)
        .field("name", value.name);
}

}  // namespace corvane
