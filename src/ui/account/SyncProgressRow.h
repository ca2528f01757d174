#pragma once
// The settings sync under way where the studio starts and watches it (the sidebar under the sync button, the
// settings page's sync section): a bar, what the sync is doing and how far ("Receiving files 3/10"), and a
// Cancel that ends the pass with nothing of it applied. Follows each job the sync client starts through the
// jobs area's `followJob`, as the other screens follow theirs, and shows while that job runs and has files
// to count. Main thread; owned by its screen.

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace corvane::jobs {
class Job;
struct JobProgress;
}  // namespace corvane::jobs
namespace corvane::services::sync {
class SettingsSync;
}

namespace corvane::ui {

/// The row's text for a job's figures: its status, then "done/total" once it counts files.
QString syncProgressText(const jobs::JobProgress& progress);

class SyncProgressRow : public QWidget {
    Q_OBJECT
public:
    /// `sync` may be null (no client): the row never shows.
    explicit SyncProgressRow(services::sync::SettingsSync* sync, QWidget* parent = nullptr);

    QString caption() const;
    /// The bar's share done, 0 to 1.
    double fraction() const;
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    void follow(const std::shared_ptr<jobs::Job>& job);
    void refresh();

    QPointer<services::sync::SettingsSync> m_sync;
    std::weak_ptr<jobs::Job> m_followed;
    QLabel* m_caption = nullptr;
    QProgressBar* m_bar = nullptr;
    QAbstractButton* m_cancel = nullptr;
};

}  // namespace corvane::ui
