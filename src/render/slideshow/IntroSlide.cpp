#include "render/slideshow/IntroSlide.h"

namespace corvane::slideshow {

bool IntroSlideContent::operator==(const IntroSlideContent& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::image:
            return imageFile == other.imageFile;
        case Kind::name:
            return name == other.name;
        case Kind::notice:
            return true;
    }
    return false;
}

std::vector<IntroSlide> makeIntroSlides(const std::vector<WelcomeSlide>& slides, const std::vector<double>& durations,
                                        const QString& customerName) {
    std::vector<IntroSlide> intro;
    intro.reserve(slides.size());
    for (std::size_t i = 0; i < slides.size(); ++i) {
        IntroSlide slide;
        slide.duration = i < durations.size() ? durations[i] : slides[i].duration;
        switch (slides[i].kind) {
            case WelcomeSlide::Kind::image:
                // A name that is not a usable file name is a picture slide without a picture.
                slide.content = IntroSlideContent::image(slides[i].imagePath());
                break;
            case WelcomeSlide::Kind::customerName:
                slide.content = IntroSlideContent::greeting(customerName);
                break;
            case WelcomeSlide::Kind::notice:
                slide.content = IntroSlideContent::notice();
                break;
        }
        intro.push_back(std::move(slide));
    }
    return intro;
}

}  // namespace corvane::slideshow
