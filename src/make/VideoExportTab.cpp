/*
 * Works out the export card's texts and choices, and gathers the request for an export.
 * WelcomeSelection stores the ids that are left out, so a slide it has never heard of counts as
 * included. videoExportRequest joins that selection with the photos, customer and settings at the
 * moment of the call.
 */
#include "make/VideoExportTab.h"

#include "platform/SafeName.h"
#include "platform/Text.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <cmath>

namespace corvane::make {

void WelcomeSelection::setIncluded(const QUuid& id, bool included) {
    if (included)
        m_excluded.remove(id);
    else
        m_excluded.insert(id);
}

// With one of three slides unticked, the first call ticks it again and the second unticks all
// three.
void WelcomeSelection::toggleAll(const std::vector<WelcomeSlide>& slides) {
    if (!m_excluded.isEmpty()) {
        m_excluded.clear();
        return;
    }
    for (const WelcomeSlide& slide : slides) m_excluded.insert(slide.id);
}

QString WelcomeSelection::toggleTitle() const {
    return m_excluded.isEmpty() ? QStringLiteral("None") : QStringLiteral("All");
}

std::vector<WelcomeSlide> WelcomeSelection::included(const std::vector<WelcomeSlide>& slides) const {
    std::vector<WelcomeSlide> kept;
    for (const WelcomeSlide& slide : slides)
        if (isIncluded(slide.id)) kept.push_back(slide);
    return kept;
}

QString photoCountText(std::size_t count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" photo") : QStringLiteral(" photos"));
}

QString percentText(double progress) {
    // Infinity and NaN survive trunc and cannot be converted to an integer, so the next line shows
    // them as 0%. Finite values are limited first: 1.2 gives 120 and shows "100%".
    const double percent = std::trunc(progress * 100);
    return QString::number(std::isfinite(percent) ? qint64(std::clamp(percent, 0.0, 100.0)) : 0) + QLatin1Char('%');
}

QString slideDurationText(double seconds) {
    const double whole = std::trunc(seconds);
    // The limits keep the number within what qint64 can hold; a duration that is not finite shows
    // "0s".
    return QString::number(std::isfinite(whole) ? qint64(std::clamp(whole, -1e15, 1e15)) : 0) + QLatin1Char('s');
}

QString slideCustomerSuffix(const WelcomeSlide& slide, const QString& customerDisplayName) {
    // Trimming serves only to detect a blank name; the name is shown with its spaces as they are.
    if (slide.kind != WelcomeSlide::Kind::customerName || customerDisplayName.trimmed().isEmpty()) return {};
    return QStringLiteral("· ") + customerDisplayName;
}

QString qualityTitle(SlideshowQuality quality) {
    return quality == SlideshowQuality::uhd ? QStringLiteral("4K UHD") : QStringLiteral("1080p HD");
}

QString defaultVideoFileName(const store::OrderBook& orders) {
    // The active order is asked for only when there is an order at all.
    const QString name =
        orders.orders().empty() ? QString() : platform::trimSpacesAndTabs(orders.activeOrder().customerName);
    const QString base = name.isEmpty() ? QStringLiteral("Slideshow") : name + QStringLiteral(" Slideshow");
    // The extension is added last, so the name is made safe without it.
    return platform::safeNameOrUntitled(base, platform::NameKind::withoutExtension) + QStringLiteral(".mp4");
}

ExportRequest videoExportRequest(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                                 const store::StudioCatalogue& catalogue, const WelcomeSelection& selection,
                                 const QString& outputPath) {
    const AppSettings& settings = catalogue.settings();
    ExportRequest request;
    request.photos = photos.shuffledItems();
    request.settings = settings;
    request.customerName = orders.customerDisplayName();
    request.welcomeSlides = selection.included(settings.welcomeSlides);
    // False when no slides are set up and also when each one is unticked.
    request.includeWelcomeSlides = !settings.welcomeSlides.empty() && !request.welcomeSlides.empty();
    request.quality = settings.videoExportQuality;
    request.outputPath = outputPath;
    return request;
}

std::optional<QString> exportFailureMessage(const ExportError& error) {
    // Cancelling was the person's own choice, so it raises no alert.
    if (error.kind == ExportError::Kind::cancelled) return std::nullopt;
    return QStringLiteral("Couldn't export the video: ") + error.description();
}

}  // namespace corvane::make
