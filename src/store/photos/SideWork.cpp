#include "store/photos/SideWork.h"

#include "jobs/Job.h"

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace corvane::imaging {

/// Shared by the caller and the pool's task, so whichever of them comes last frees it.
struct SideWork::State {
    std::function<void()> work;
    std::exception_ptr failure;
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    /// Runs the work unless the other side claimed it first; true when it ran here.
    bool runUnlessClaimed() {
        if (claimed.exchange(true)) return false;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();  // handed to the caller by join(); read after `done`
        }
        work = nullptr;  // what it holds goes now, not when the last owner lets go of the state
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        return true;
    }
};

SideWork::SideWork(std::function<void()> work) : m_state(std::make_shared<State>()) {
    m_state->work = std::move(work);
    jobs::helperPool().start([state = m_state] { state->runUnlessClaimed(); });
}

SideWork::~SideWork() { wait(); }

void SideWork::wait() {
    if (!m_state) return;
    if (!m_state->runUnlessClaimed()) {
        std::unique_lock lock(m_state->mutex);
        m_state->ended.wait(lock, [this] { return m_state->done; });
    }
    const std::exception_ptr failure = m_state->failure;
    m_state.reset();
    m_failure = failure;
}

void SideWork::join() {
    wait();
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

}  // namespace corvane::imaging
