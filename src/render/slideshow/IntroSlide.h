#pragma once
// The slides played before the photos of a slideshow: a studio picture, a welcome with the client's name, or
// the no-photography notice. Built from the studio's welcome slides each time a show starts or a video is
// made; drawn by the player and into the video frames. Plain values; any thread.

#include "model/WelcomeSlide.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::slideshow {

struct IntroSlideContent {
    enum class Kind { image, name, notice };

    Kind kind = Kind::notice;
    std::optional<QString> imageFile;  ///< image: the picture's file; none when the welcome slide names none
    QString name;                      ///< name: the name to greet, as it is to be drawn

    static IntroSlideContent image(std::optional<QString> file) { return {Kind::image, std::move(file), {}}; }
    static IntroSlideContent greeting(QString name) { return {Kind::name, std::nullopt, std::move(name)}; }
    static IntroSlideContent notice() { return {}; }

    /// Same kind, and for a picture the same file (or none on both sides), for a name the same text exactly.
    bool operator==(const IntroSlideContent& other) const;
    /// The file whose picture the slide shows; none for the other kinds and for a picture without a file.
    std::optional<QString> pictureFile() const { return kind == Kind::image ? imageFile : std::nullopt; }
};

struct IntroSlide {
    QUuid id = QUuid::createUuid();
    IntroSlideContent content;
    double duration = 0;  ///< seconds the slide is held fully visible
};

/// One slide per welcome slide, in order, each with a new id and the duration at its position in `durations`:
/// a picture from the "branding" folder (by the bare name of its file), the greeting of `customerName`, or
/// the notice.
std::vector<IntroSlide> makeIntroSlides(const std::vector<WelcomeSlide>& slides, const std::vector<double>& durations,
                                        const QString& customerName);

}  // namespace corvane::slideshow
