#include "make/export/SlideshowExporter.h"

#include "jobs/Job.h"

#include <QPointer>

namespace corvane::make {

namespace {
// Progress travels through the job as whole steps.
constexpr int kSteps = 10000;
}  // namespace

/// The job's view of the exporter: progress and status come back to it on the main thread, the cancel
/// request goes out from its flag. Holds the exporter weakly, so a late delivery after it is gone is dropped.
class SlideshowExporter::Sink final : public jobs::ProgressSink {
public:
    explicit Sink(SlideshowExporter* exporter) : m_exporter(exporter), m_cancel(exporter->m_cancelFlag) {}
    void setRange(int, int) override {}
    void setValue(int value) override {
        if (m_exporter) m_exporter->setProgress(double(value) / kSteps);
    }
    void setStatus(const QString& text) override {
        if (m_exporter) m_exporter->setStatusText(text);
    }
    bool isCanceled() const override { return m_cancel->load(); }

private:
    QPointer<SlideshowExporter> m_exporter;
    std::shared_ptr<const std::atomic<bool>> m_cancel;
};

namespace {
/// The run's reports, handed to the job (which carries them to the main thread coalesced).
class JobProgress final : public ExportProgress {
public:
    explicit JobProgress(jobs::Job& job) : m_job(job) {}
    void setStatus(const QString& text) override { m_job.setStatus(text); }
    void setProgress(double share) override { m_job.setValue(int(share * kSteps)); }
    bool isCanceled() const override { return m_job.isCanceled(); }

private:
    jobs::Job& m_job;
};
}  // namespace

SlideshowExporter::SlideshowExporter(QObject* parent) : QObject(parent) {}

SlideshowExporter::~SlideshowExporter() {
    if (m_job && !m_job->isFinished()) {
        m_job->cancel();
        m_job->waitForDone();
    }
}

void SlideshowExporter::exportShow(ExportRequest request, std::function<void(ExportResult)> done,
                                   ExportEnvironment environment) {
    if (request.photos.empty()) {
        done(std::unexpected(ExportError::noPhotos()));
        return;
    }
    *m_cancelFlag = false;
    setExporting(true);
    setProgress(0);
    jobs::JobOptions options;
    options.progress = std::make_shared<Sink>(this);
    m_job = jobs::start(
        this,
        [request = std::move(request), environment = std::move(environment)](jobs::Job& job) {
            JobProgress progress(job);
            job.setRange(0, kSteps);
            return runExport(request, progress, environment);
        },
        [this, done = std::move(done)](ExportResult result) {
            setExporting(false);
            done(std::move(result));
        },
        std::move(options));
}

void SlideshowExporter::setExporting(bool exporting) {
    if (m_exporting == exporting) return;
    m_exporting = exporting;
    Q_EMIT isExportingChanged(exporting);
}

void SlideshowExporter::setProgress(double progress) {
    if (m_progress == progress) return;
    m_progress = progress;
    Q_EMIT progressChanged(progress);
}

void SlideshowExporter::setStatusText(const QString& text) {
    if (m_statusText == text) return;
    m_statusText = text;
    Q_EMIT statusTextChanged(text);
}

}  // namespace corvane::make
