#pragma once
// Where a long job's progress is shown and where the person waiting asks it to stop. Implemented by whoever
// shows the progress (a sheet, a progress bar of the store); a job reaches it only through its `Job`, which
// calls it on the thread of the job's context object. Never a widget pointer in the job itself.

#include <QString>

namespace corvane::jobs {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    /// The job's steps run from `minimum` to `maximum`. Called on the thread of the job's context object.
    virtual void setRange(int minimum, int maximum) = 0;
    /// Steps done so far. Called on the thread of the job's context object.
    virtual void setValue(int value) = 0;
    /// A line of text for the person waiting. Called on the thread of the job's context object.
    virtual void setStatus(const QString& text) = 0;
    /// True once the person asked the job to stop. Called from the job's worker threads: must be thread-safe.
    virtual bool isCanceled() const = 0;
};

}  // namespace corvane::jobs
