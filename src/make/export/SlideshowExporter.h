#pragma once
// The slideshow video exporter that the Make screen owns: starts one export at a time as a job on the jobs
// area's thread pool, publishes whether it is at work, how far it is and what it is doing, and takes the
// person's cancel. Lives on the main thread, as do its signals and its completion; its destructor cancels a
// running export and waits for it.

#include "jobs/ProgressSink.h"
#include "make/export/ExportRun.h"

#include <QObject>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>

namespace corvane::jobs {
class Job;
}

namespace corvane::make {

using ExportResult = std::expected<void, ExportError>;

class SlideshowExporter : public QObject {
    Q_OBJECT
public:
    explicit SlideshowExporter(QObject* parent = nullptr);
    ~SlideshowExporter() override;

    bool isExporting() const { return m_exporting; }
    double progress() const { return m_progress; }
    QString statusText() const { return m_statusText; }

    /// Starts exporting `request`; `done` runs on the main thread when it ends (while the exporter lives). An
    /// empty photo list ends at once with noPhotos and leaves the published state as it was. Call only while
    /// not exporting.
    void exportShow(ExportRequest request, std::function<void(ExportResult)> done, ExportEnvironment environment = {});
    /// Asks a running export to stop; it ends with cancelled unless its music pass has begun. Main thread.
    void cancel() { *m_cancelFlag = true; }
    /// The running export's job, or the last one (tests wait on it).
    std::shared_ptr<jobs::Job> job() const { return m_job; }

Q_SIGNALS:
    void isExportingChanged(bool exporting);
    void progressChanged(double progress);
    void statusTextChanged(const QString& text);

private:
    class Sink;
    void setExporting(bool exporting);
    void setProgress(double progress);
    void setStatusText(const QString& text);

    bool m_exporting = false;
    double m_progress = 0;
    QString m_statusText;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<jobs::Job> m_job;
};

}  // namespace corvane::make
