#include "ui/JobSheet.h"

#include "jobs/Job.h"
#include "ui/Labels.h"
#include "ui/Sheet.h"
#include "ui/Tokens.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

/// A wait this short shows no sheet (it would only flicker).
constexpr int kSheetDelayMs = 250;
constexpr int kBarSteps = 1000;

/// The sheet's bar and status line, fed by every waited-for job; each job counts as an equal share.
class SheetProgress {
public:
    SheetProgress(QProgressBar* bar, QLabel* status, std::size_t jobs) : m_bar(bar), m_status(status), m_shares(jobs) {}

    void set(std::size_t job, int minimum, int maximum, int value) {
        m_shares[job] =
            maximum > minimum ? double(std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum) : 0;
        double sum = 0;
        for (const double share : m_shares) sum += share;
        if (m_bar) m_bar->setValue(int(sum / double(m_shares.size()) * kBarSteps));
    }
    void setStatus(const QString& text) {
        if (m_status) m_status->setText(text);
    }

private:
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_status;
    std::vector<double> m_shares;
};

/// One job's view of the sheet. The sheet offers no cancel.
class JobShare : public jobs::ProgressSink {
public:
    JobShare(std::shared_ptr<SheetProgress> sheet, std::size_t index) : m_sheet(std::move(sheet)), m_index(index) {}
    void setRange(int minimum, int maximum) override {
        m_minimum = minimum;
        m_maximum = maximum;
        m_sheet->set(m_index, m_minimum, m_maximum, m_value);
    }
    void setValue(int value) override {
        m_value = value;
        m_sheet->set(m_index, m_minimum, m_maximum, m_value);
    }
    void setStatus(const QString& text) override { m_sheet->setStatus(text); }
    bool isCanceled() const override { return false; }

private:
    std::shared_ptr<SheetProgress> m_sheet;
    std::size_t m_index;
    int m_minimum = 0, m_maximum = 0, m_value = 0;
};

/// A screen's view of one job: tells the screen of every change while the screen lives. Offers no cancel.
class FollowedJob : public jobs::ProgressSink {
public:
    FollowedJob(QObject* guard, std::function<void()> changed) : m_guard(guard), m_changed(std::move(changed)) {}
    void setRange(int, int) override { tell(); }
    void setValue(int) override { tell(); }
    void setStatus(const QString&) override { tell(); }
    bool isCanceled() const override { return false; }

private:
    void tell() {
        if (m_guard && m_changed) m_changed();
    }
    QPointer<QObject> m_guard;
    std::function<void()> m_changed;
};

/// Keeps the sheet up until the wait ends: Escape and the window's close request are swallowed.
class StayOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
        return QObject::eventFilter(watched, event);
    }
};

Sheet* makeSheet(QWidget* parent, const QString& title, QProgressBar*& bar, QLabel*& status) {
    auto* sheet = new Sheet(parent);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(makeLabel(title, textFont(TextStyle::Headline), colors::label()));
    bar = new QProgressBar;
    bar->setRange(0, kBarSteps);
    bar->setTextVisible(false);
    bar->setMinimumWidth(320);
    layout->addWidget(bar);
    status = makeLabel(QString(), textFont(TextStyle::Callout), colors::secondaryLabel());
    layout->addWidget(status);
    sheet->setContent(content);
    // The sheet ends with the wait, never by the person: a save or open cannot be left half-way.
    sheet->installEventFilter(new StayOpen(sheet));
    return sheet;
}

}  // namespace

void waitForJobs(const QString& title, const std::vector<std::shared_ptr<jobs::Job>>& jobs, QWidget* parent) {
    QEventLoop loop;
    bool delivered = false;
    jobs::whenAllDelivered(jobs, [&delivered, &loop] {
        delivered = true;
        loop.quit();
    });
    if (delivered) return;

    // First a moment without user input: a quick job ends before anyone could click, and nothing the
    // person does meanwhile reaches the window while its work is half done.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(kSheetDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (delivered) return;

    std::unique_ptr<Sheet> sheet;
    if (parent) {
        QProgressBar* bar = nullptr;
        QLabel* status = nullptr;
        sheet.reset(makeSheet(parent, title, bar, status));
        auto progress = std::make_shared<SheetProgress>(bar, status, jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (jobs[i] && !jobs[i]->isDelivered()) jobs[i]->addProgressSink(std::make_shared<JobShare>(progress, i));
        sheet->present();
    }
    // Without a sheet nothing blocks the window's input, so none is taken.
    loop.exec(sheet ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace corvane::ui

namespace corvane::ui {

void followJob(jobs::Job& job, QObject* guard, std::function<void()> changed) {
    job.addProgressSink(std::make_shared<FollowedJob>(guard, std::move(changed)));
}

bool followJobOnce(const std::shared_ptr<jobs::Job>& job, std::weak_ptr<jobs::Job>& followed, QObject* guard,
                   std::function<void()> changed) {
    if (!job || job == followed.lock()) return false;
    followed = job;
    followJob(*job, guard, std::move(changed));
    return true;
}

}  // namespace corvane::ui
