#pragma once
// A slide of the welcome sequence played before the photos (a picture, the customer's name, or the
// "No photography" notice), and the rule that times the sequence to its intro track. Plain value held in
// the settings record.

#include "model/JsonFwd.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane {

struct WelcomeSlide {
    enum class Kind { image, customerName, notice };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::image;
    std::optional<QString> imageFilename;  ///< picture slides: the file's name in the "branding" folder
    double duration = 6.0;                 ///< seconds, before any fitting to the intro track
    QString name;                          ///< title in lists; empty: a title by kind

    /// `name` when not empty, else "Image slide", "Customer's name" or "“No photography” notice" by kind.
    QString displayTitle() const;

    /// The picture's file in the "branding" folder, using only the last component of `imageFilename`;
    /// none when there is no picture name or it is not a usable file name.
    std::optional<QString> imagePath() const;

    bool operator==(const WelcomeSlide&) const = default;
};

/// Hashes all fields, consistent with operator==.
size_t qHash(const WelcomeSlide& slide, size_t seed = 0) noexcept;

/// One duration in seconds per slide, in slide order, stretched or squeezed so that the sequence lasts as
/// long as its intro track. Each slide's base is max(duration, 0.3) (a NaN duration counts as 0.3). With no
/// intro length, one of at most 1 s, or no slides, the bases are returned. Otherwise the target total is
/// L - (f + (2nf + 1)), but at least n seconds, shared out in proportion to the bases.
/// `introLength`: the intro track's length, absent when there is none or it is unreadable; `fade`: the
/// player's cross-fade between slides.
std::vector<double> fitWelcomeSlideDurations(const std::vector<WelcomeSlide>& slides, std::optional<double> introLength,
                                             double fade);

// Every key is optional on reading; an unknown "kind" text fails. "imageFilename" is written only when present.
void readJson(const json::Reader& r, WelcomeSlide& out);
void writeJson(json::Writer& w, const WelcomeSlide& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::WelcomeSlide::Kind> {
    static constexpr std::string_view name = "WelcomeSlide.Kind";
    static constexpr std::array cases{
        std::pair{WelcomeSlide::Kind::image, std::string_view("image")},
        std::pair{WelcomeSlide::Kind::customerName, std::string_view("customerName")},
        std::pair{WelcomeSlide::Kind::notice, std::string_view("notice")},
    };
};
