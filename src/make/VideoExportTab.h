#pragma once
// What the Make screen's "Export slideshow" tab decides without a window: which welcome slides go into the
// film, the texts it shows, the file name it proposes, the export it starts and the message a failure leaves.
// Plain values and functions; main thread (they read the Folio's facets).

#include "make/export/ExportRun.h"
#include "model/IdHash.h"
#include "model/WelcomeSlide.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::make {

/// The welcome slides the photographer unticked; kept while the screen lives, never saved.
class WelcomeSelection {
public:
    bool isIncluded(const QUuid& id) const { return !m_excluded.contains(id); }
    void setIncluded(const QUuid& id, bool included);
    /// Unticks every slide of `slides` when none is unticked, else ticks them all again.
    void toggleAll(const std::vector<WelcomeSlide>& slides);
    /// "None" while nothing is unticked, else "All".
    QString toggleTitle() const;
    /// `slides` in their order without the unticked ones.
    std::vector<WelcomeSlide> included(const std::vector<WelcomeSlide>& slides) const;

private:
    IdSet m_excluded;
};

/// "0 photos", "1 photo", "24 photos".
QString photoCountText(std::size_t count);
/// The progress as a whole percentage, cut: 0.875 shows "87%", 0.999 "99%".
QString percentText(double progress);
/// A slide's hold cut to whole seconds: 6.9 shows "6s".
QString slideDurationText(double seconds);
/// "· " and the customer's display name for a customer-name slide when that name is not blank; else empty.
QString slideCustomerSuffix(const WelcomeSlide& slide, const QString& customerDisplayName);
/// "1080p HD" or "4K UHD".
QString qualityTitle(SlideshowQuality quality);

/// The proposed file: the active customer's name (spaces and tabs trimmed) and " Slideshow", or "Slideshow"
/// alone, made safe as a file name, with ".mp4".
QString defaultVideoFileName(const store::OrderBook& orders);

/// The export of the show as it stands now (its photos in show order, the active customer and the
/// settings) into `outputPath`.
ExportRequest videoExportRequest(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                                 const store::StudioCatalogue& catalogue, const WelcomeSelection& selection,
                                 const QString& outputPath);

/// The "Make" alert's text for a failed export: "Couldn't export the video: " and the error's description;
/// none for a cancel.
std::optional<QString> exportFailureMessage(const ExportError& error);

}  // namespace corvane::make
