#pragma once
// Asynchronous steps of the backend clients as QFutures. A step that touches its owner continues on a
// guard object (the owner, or an object the owner holds): the continuation runs on the guard's thread, and
// when the guard is destroyed first the continuation is dropped unrun, everything it captured is freed at
// once, and the future it would have completed is cancelled. A continuation that returns a QFuture is
// waited for in turn, so a chain of requests reads as one future.
//
// Qt 6.4's own QFuture::then(context, …) asserts when its context goes first and has no unwrap(), so the
// continuation is tied to the guard through a QFutureWatcher that the guard owns.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>
#include <type_traits>
#include <utility>

namespace corvane::services {

namespace detail {

template <class T>
struct Unwrapped {
    using type = T;
    static constexpr bool isFuture = false;
};
template <class U>
struct Unwrapped<QFuture<U>> {
    using type = U;
    static constexpr bool isFuture = true;
};

template <class T, class F>
decltype(auto) invokeWith(F& next, const QFuture<T>& done) {
    if constexpr (std::is_void_v<T>)
        return next();
    else
        return next(done.result());
}

template <class T, class F>
using StepResult = decltype(invokeWith<T>(std::declval<F&>(), std::declval<const QFuture<T>&>()));

}  // namespace detail

/// Calls `next` with the result of `future` (with nothing for QFuture<void>) on `guard`'s thread once it
/// has finished, and returns a future of what `next` returns; when that is itself a QFuture<U>, the result
/// is a QFuture<U> that finishes with it. `next` never runs when `future` is cancelled or `guard` has been
/// destroyed: the returned future is cancelled then, and `next` is freed with the guard.
template <class T, class F>
auto then(QFuture<T> future, QObject* guard, F next) {
    using Result = detail::StepResult<T, F>;
    using Out = typename detail::Unwrapped<Result>::type;
    // Shared with the watcher's connection only: when the guard deletes the watcher, the last owner goes and
    // the promise's destructor cancels the returned future.
    auto promise = std::make_shared<QPromise<Out>>();
    promise->start();
    QFuture<Out> out = promise->future();
    auto* watcher = new QFutureWatcher<T>(guard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard, promise, next = std::move(next)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> done = watcher->future();
                         if (done.isCanceled()) {
                             promise->future().cancel();
                             promise->finish();
                             return;
                         }
                         if constexpr (detail::Unwrapped<Result>::isFuture) {
                             QFuture<Out> inner = detail::invokeWith<T>(next, done);
                             if constexpr (std::is_void_v<Out>) {
                                 then(inner, guard, [promise] { promise->finish(); });
                             } else {
                                 then(inner, guard, [promise](Out value) {
                                     promise->addResult(std::move(value));
                                     promise->finish();
                                 });
                             }
                         } else if constexpr (std::is_void_v<Out>) {
                             detail::invokeWith<T>(next, done);
                             promise->finish();
                         } else {
                             promise->addResult(detail::invokeWith<T>(next, done));
                             promise->finish();
                         }
                     });
    watcher->setFuture(future);
    return out;
}

/// A finished QFuture<void>.
inline QFuture<void> readyFuture() { return QtFuture::makeReadyFuture(); }

/// A future that already holds `value`.
template <class T>
QFuture<std::decay_t<T>> readyFuture(T&& value) {
    return QtFuture::makeReadyFuture(std::forward<T>(value));
}

}  // namespace corvane::services
