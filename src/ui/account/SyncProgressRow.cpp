#include "ui/account/SyncProgressRow.h"

#include "jobs/Job.h"
#include "services/sync/SettingsSync.h"
#include "ui/Button.h"
#include "ui/JobSheet.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
constexpr int kBarSteps = 1000;
}  // namespace

QString syncProgressText(const jobs::JobProgress& progress) {
    if (progress.maximum <= 0) return progress.status;
    const QString count = QStringLiteral("%1/%2").arg(progress.value).arg(progress.maximum);
    return progress.status.isEmpty() ? count : progress.status + QLatin1Char(' ') + count;
}

SyncProgressRow::SyncProgressRow(services::sync::SettingsSync* sync, QWidget* parent) : QWidget(parent), m_sync(sync) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_caption = makeLabel({}, textFont(TextStyle::Caption), colors::secondaryLabel(), this);
    column->addWidget(m_caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(8);
    m_cancel = new Button(QStringLiteral("Cancel"), ButtonStyle::Bordered, ControlSize::Small, this);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    column->addLayout(row);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_sync) m_sync->cancel();
        refresh();
    });
    if (m_sync) {
        connect(m_sync, &services::sync::SettingsSync::jobStarted, this, &SyncProgressRow::follow);
        follow(m_sync->job());
    }
    refresh();
}

void SyncProgressRow::follow(const std::shared_ptr<jobs::Job>& job) {
    if (followJobOnce(job, m_followed, this, [this] { refresh(); })) {
        QPointer<SyncProgressRow> self(this);
        job->whenDelivered([self] {
            if (self) self->refresh();
        });
    }
    refresh();
}

QString SyncProgressRow::caption() const { return m_caption->text(); }

double SyncProgressRow::fraction() const { return double(m_bar->value()) / kBarSteps; }

void SyncProgressRow::refresh() {
    const std::shared_ptr<jobs::Job> job = m_followed.lock();
    const jobs::JobProgress progress = job ? job->progress() : jobs::JobProgress{};
    // A sync that moves no files is over before anyone could read a bar: the button's turning says enough.
    setVisible(job && job->isRunning() && progress.maximum > 0);
    m_bar->setValue(int(progress.fraction() * kBarSteps));
    m_caption->setText(syncProgressText(progress));
}

}  // namespace corvane::ui
