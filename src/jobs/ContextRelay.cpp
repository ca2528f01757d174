#include "jobs/ContextRelay.h"

namespace corvane::jobs {

ContextRelay::ContextRelay(QObject* context) {
    // A queued signal is the thread-safe way to reach an object that another thread may destroy: Qt drops
    // the connection, and every call already queued for it, when the context goes.
    connect(
        this, &ContextRelay::posted, context, [](const RelayCall& call) { call(); }, Qt::QueuedConnection);
    // The relay receives no events, so it needs no thread; without one it may be deleted wherever the last
    // worker lets go of it.
    moveToThread(nullptr);
}

void ContextRelay::post(RelayCall call) { Q_EMIT posted(call); }

}  // namespace corvane::jobs
