#pragma once
// One slideshow video export from start to end: the timing and music read from the settings, the welcome
// slides rendered, the songs measured, the show fitted to its music, the timeline built; then the render pass
// writes a silent movie into the temporary folder and the music pass writes the final movie next to the
// chosen file, which replaces the chosen file only once it is complete and on the disk. Whatever way the export
// ends, no temporary file is left (what a killed export of the same file left beside it goes when the next one
// starts) and an existing file at the destination is untouched unless the new movie took its place. Runs on a worker
// thread; reports and asks through `ExportProgress`.

#include "make/export/ExportError.h"
#include "make/export/MovieWriter.h"
#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/SlideshowQuality.h"
#include "model/WelcomeSlide.h"
#include "slideshow/MusicPlan.h"
#include "slideshow/ShowTiming.h"

#include <QString>

#include <expected>
#include <vector>

namespace corvane::make {

/// What one export is given.
struct ExportRequest {
    std::vector<ImageItem> photos;  ///< in running order
    AppSettings settings;
    QString customerName;
    std::vector<WelcomeSlide> welcomeSlides;  ///< in show order
    bool includeWelcomeSlides = false;
    SlideshowQuality quality = SlideshowQuality::hd;
    QString outputPath;
};

/// Where the run reports; called on the run's thread.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void setStatus(const QString& text) = 0;
    virtual void setProgress(double share) = 0;
    virtual bool isCanceled() const = 0;
};

/// What the product takes from the platform, replaceable by tests and the benchmark.
struct ExportEnvironment {
    slideshow::DurationProbe probe;  ///< song lengths; default: read with libavformat
    slideshow::RandomIndex random;   ///< where repeats go; default: the system's random source
    QString temporaryFolder;         ///< default: the system's temporary folder
    MovieEncoding encoding;
};

/// The name of the silent movie of one run: "velmora-show-" + a new upper-case UUID + ".mov".
QString temporaryMovieName();

/// Runs the whole export. Fails with noPhotos for an empty photo list, cancelled when a cancel is seen
/// while the show is prepared or rendered, writer when the silent movie cannot be written, exportFailed when
/// a photo's files are gone (before any frame is made) or a photo cannot be read (as its frames are made), or
/// when the final movie cannot be written (the destination's folder cannot be written to, among others). The run is
/// noted as an unfinished write (platform::UnfinishedWrite) while its two files exist, so that the start after a
/// kill removes them.
std::expected<void, ExportError> runExport(const ExportRequest& request, ExportProgress& progress,
                                           const ExportEnvironment& environment = {});

}  // namespace corvane::make
