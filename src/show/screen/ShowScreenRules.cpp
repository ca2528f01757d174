#include "show/screen/ShowScreenRules.h"

#include "ui/section/SectionCommands.h"

#include <QChar>

#include <algorithm>

namespace corvane::show {

std::optional<quint32> defaultDisplayChoice(const std::vector<platform::ScreenEntry>& screens) {
    if (screens.empty()) return std::nullopt;
    const platform::ScreenEntry& screen = screens.size() >= 2 ? screens[1] : screens[0];
    if (screen.id == 0) return std::nullopt;
    return screen.id;
}

std::optional<quint32> repairedDisplayChoice(const std::vector<platform::ScreenEntry>& screens,
                                             std::optional<quint32> chosen) {
    if (chosen)
        for (const platform::ScreenEntry& screen : screens)
            if (screen.id == *chosen) return chosen;
    return defaultDisplayChoice(screens);
}

ShowKeyAction showKeyAction(const ShowKeyPress& press) {
    if (!press.normalWindowActive || press.typing || !press.hasSelection) return ShowKeyAction::none;
    if (ui::sectionChord(ui::commands::showRemoveSelected, press.key, press.modifiers))
        return ShowKeyAction::removeSelected;
    if (ui::sectionChord(ui::commands::showBlackAndWhite, press.key, press.modifiers))
        return ShowKeyAction::toggleBlackAndWhite;
    return ShowKeyAction::none;
}

QString importProgressText(double progress, std::int64_t total) {
    // No count yet while the chosen folders are still being walked.
    if (total <= 0) return QStringLiteral("Importing\u2026");
    const double done = std::clamp(progress, 0.0, 1.0) * double(total);
    return QStringLiteral("Importing\u2026 ") + QString::number(static_cast<std::int64_t>(done)) + QLatin1Char('/') +
           QString::number(total);
}

bool shouldOfferIngest(bool wasImporting, bool isImporting, bool hasPhotos, const QString& customerName,
                       bool alreadyOffered) {
    if (!wasImporting || isImporting || !hasPhotos || alreadyOffered) return false;
    for (QChar c : customerName)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) return false;
    return true;
}

bool canPlay(const AppSettings& settings, const slideshow::AutoPlan& plan) {
    return !settings.autoSlideshow || plan.kind == slideshow::AutoPlan::Kind::ready;
}

}  // namespace corvane::show
