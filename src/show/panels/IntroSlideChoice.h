#pragma once
// The intro slides switched off for one viewing, and the slides the next show plays. View state of the Show
// screen: it starts with every slide on, is never saved and survives switching the intro slides off and on.
// Owned by the Show screen; main thread.

#include "model/AppSettings.h"
#include "model/IdHash.h"
#include "model/WelcomeSlide.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <vector>

namespace corvane::show {

class IntroSlideChoice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isEnabled(QUuid slideID) const { return !m_disabled.contains(slideID); }
    /// Switches one slide on or off for this viewing; `changed` when that changed anything.
    void setEnabled(QUuid slideID, bool enabled);
    const IdSet& disabledIDs() const { return m_disabled; }

    /// The intro slides of the next show: none while `showWelcomeSlides` is off, else the stored slides in
    /// their order without those switched off here.
    std::vector<WelcomeSlide> enabledIntroSlides(const AppSettings& settings) const;

Q_SIGNALS:
    void changed();

private:
    IdSet m_disabled;
};

/// The short label of an intro slide: its name when set, else "Name", "No-photo", or "Image" (followed by
/// its 1-based place among the image slides when the settings hold two or more of them).
QString introSlideLabel(const WelcomeSlide& slide, const AppSettings& settings);

}  // namespace corvane::show
