#pragma once
// Monotonic time for code that waits (the store's debounced save and the like): the steady clock in the
// application, a clock that tests move by hand. Only differences between readings mean anything.

#include <QObject>

namespace corvane::platform {

class Clock : public QObject {
    Q_OBJECT
public:
    /// Milliseconds on a monotonic scale. Any thread.
    virtual qint64 nowMs() const = 0;

    /// The process's steady clock; never emits `advanced`.
    static const Clock& steady();

Q_SIGNALS:
    /// A clock moved by hand went forward: waits that became due run now.
    void advanced();
};

}  // namespace corvane::platform
