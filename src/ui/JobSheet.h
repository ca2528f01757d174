#pragma once
// Waiting for long jobs with the window alive: the event loop keeps running (the window repaints, timers
// fire), and when the wait lasts more than a moment a sheet over the window shows what is being done and
// how far it is. Main thread.

#include "ui/DialogParent.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace corvane::jobs {
class Job;
}

namespace corvane::ui {

/// Returns once every job of `jobs` has delivered its result (at once when all have). Until then the event
/// loop runs: without user input for the first moment, then with a window-modal sheet over `parent`'s
/// window showing `title`, a progress bar for the jobs together and the newest status text, so the window
/// takes no input but stays on screen and responsive. Without a parent window no sheet is shown and no
/// input taken. The jobs' context objects must outlive the wait (a job whose context is gone never
/// delivers).
void waitForJobs(const QString& title, const std::vector<std::shared_ptr<jobs::Job>>& jobs,
                 QWidget* parent = dialogParent());

/// Shows a job's progress outside the sheet, in a screen's own progress row: from now on `changed` runs on the
/// job's context thread each time the job's figures move on, while `guard` lives; the row reads the figures
/// from `job->progress()`. A job followed by a row and waited for in the sheet shows in both.
void followJob(jobs::Job& job, QObject* guard, std::function<void()> changed);

/// For a progress row that shows one job at a time and is handed its job again and again: follows `job` as
/// `followJob` does unless `followed` holds it already, and keeps it there, so no job is followed twice. True
/// when `job` was new to the row (null never is).
bool followJobOnce(const std::shared_ptr<jobs::Job>& job, std::weak_ptr<jobs::Job>& followed, QObject* guard,
                   std::function<void()> changed);

}  // namespace corvane::ui
