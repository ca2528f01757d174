#pragma once
// A piece of one photo's work run beside the thread that makes the photo, so that a photo decoded on one
// thread can use a second one for the parts that do not depend on each other (its thumbnail beside its display
// copy). The pieces of every caller go to the jobs area's helper pool (jobs::helperPool), which the import's own
// workers share. The caller takes its piece back and runs it itself when no pool thread has started it by the
// time it needs the result: a caller never waits for a pool thread to become free, so a pool busy with workers
// or other photos' pieces costs no more than doing the work in turn, and no piece can be stuck behind pieces
// waiting for it. A piece may therefore not wait for anything itself. Owned and joined by the thread that made
// it.

#include <exception>
#include <functional>
#include <memory>

namespace corvane::imaging {

class SideWork {
public:
    /// Hands `work` to the pool. It must not wait for other work.
    explicit SideWork(std::function<void()> work);
    /// Waits as `join` does, so nothing the work uses can go before it has ended, but throws nothing.
    ~SideWork();
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;

    /// Returns once the work has run: here, when no pool thread had started it yet, else on the pool thread,
    /// waited for. Throws what the work threw. Any later call returns at once.
    void join();

private:
    void wait();

    struct State;
    std::shared_ptr<State> m_state;
    std::exception_ptr m_failure;
};

}  // namespace corvane::imaging
