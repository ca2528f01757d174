#pragma once
// Carries calls made on any thread to the thread of a context object, queued and in the order posted. A call
// still waiting when the context is destroyed is dropped, so a closed screen is never called. Owned by
// whoever posts (usually through a shared pointer held by the worker); it belongs to no thread and may be
// deleted on any.

#include <QObject>

#include <functional>

namespace corvane::jobs {

using RelayCall = std::function<void()>;

class ContextRelay : public QObject {
    Q_OBJECT
public:
    /// Create it on any thread; `context` must be alive at that moment.
    explicit ContextRelay(QObject* context);

    /// Queues `call` to run on the context's thread, unless the context is gone by then. Any thread.
    void post(RelayCall call);

Q_SIGNALS:
    void posted(const corvane::jobs::RelayCall& call);
};

}  // namespace corvane::jobs
