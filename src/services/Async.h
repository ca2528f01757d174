#pragma once
// Asynchronous operations of the backend clients, written as coroutines: a Task starts at once, runs
// until its first wait (a network answer, a keychain job) and goes on in the event loop of the thread
// that finishes that wait, so a client bound to the main thread stays on it without locks. A Task may be
// dropped (the operation still runs to its end) or awaited by one other coroutine. No exception crosses
// a Task: an escaping exception ends the process.

#include <QObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane::services {

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskState {
    bool done = false;
    std::optional<T> value;
    std::coroutine_handle<> continuation;
};

template <>
struct TaskState<void> {
    bool done = false;
    std::coroutine_handle<> continuation;
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct Final {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> self) noexcept {
            // The frame goes first, so whatever runs next may outlive it safely.
            std::shared_ptr<TaskState<T>> s = self.promise().state;
            self.destroy();
            s->done = true;
            if (auto next = std::exchange(s->continuation, {})) next.resume();
        }
        void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : m_state(std::move(state)) {}

    bool isDone() const { return m_state->done; }

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->continuation = waiting; }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) return std::move(*m_state->value);
    }

private:
    std::shared_ptr<detail::TaskState<T>> m_state;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
    return Task<T>(this->state);
}

inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

/// Waits for one emission of `signal` by `sender`. The waiting coroutine is resumed only while `guard`
/// lives: when the guard (the client that waits) is destroyed first, the wait simply never ends.
template <class Sender, class Signal>
class SignalAwaiter {
public:
    SignalAwaiter(Sender* sender, Signal signal, QObject* guard) : m_sender(sender), m_signal(signal), m_guard(guard) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        QObject::connect(
            m_sender, m_signal, m_guard, [waiting] { waiting.resume(); }, Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    Sender* m_sender;
    Signal m_signal;
    QObject* m_guard;
};

}  // namespace corvane::services
