#include "show/panels/IntroSlideChoice.h"

namespace corvane::show {

void IntroSlideChoice::setEnabled(QUuid slideID, bool enabled) {
    if (isEnabled(slideID) == enabled) return;
    if (enabled)
        m_disabled.remove(slideID);
    else
        m_disabled.insert(slideID);
    Q_EMIT changed();
}

std::vector<WelcomeSlide> IntroSlideChoice::enabledIntroSlides(const AppSettings& settings) const {
    std::vector<WelcomeSlide> slides;
    if (!settings.showWelcomeSlides) return slides;
    for (const WelcomeSlide& slide : settings.welcomeSlides)
        if (isEnabled(slide.id)) slides.push_back(slide);
    return slides;
}

QString introSlideLabel(const WelcomeSlide& slide, const AppSettings& settings) {
    if (!slide.name.isEmpty()) return slide.name;
    switch (slide.kind) {
        case WelcomeSlide::Kind::customerName:
            return QStringLiteral("Name");
        case WelcomeSlide::Kind::notice:
            return QStringLiteral("No-photo");
        case WelcomeSlide::Kind::image:
            break;
    }
    int imageCount = 0;
    int position = 0;
    for (const WelcomeSlide& other : settings.welcomeSlides) {
        if (other.kind != WelcomeSlide::Kind::image) continue;
        ++imageCount;
        if (position == 0 && other.id == slide.id) position = imageCount;
    }
    if (imageCount < 2) return QStringLiteral("Image");
    return QStringLiteral("Image ") + QString::number(position == 0 ? 1 : position);
}

}  // namespace corvane::show
