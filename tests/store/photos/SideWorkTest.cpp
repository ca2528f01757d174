/*
 * Exercises SideWork, which takes a function to run on the helper pool while its creator goes on,
 * and which runs it on the creator's own thread at join when no pool thread has taken it. Gates
 * make the timing certain: they hold pool threads busy, or show that a piece has started, before
 * the test takes its next step.
 */
#include "store/photos/SideWork.h"

#include "jobs/Job.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace corvane::imaging {
namespace {

/// Counts the pieces that have started and holds them until opened.
class Gate {
public:
    void enterAndWait() {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        // Pieces and the test wait on the same condition variable for different things, so all of
        // them must be woken. The gate stays open once opened, and later pieces pass straight
        // through.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilEntered(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entered >= count; });
    }
    void open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_open = false;
};

/// The pool's threads.
int poolThreads() { return jobs::helperPool().maxThreadCount(); }

TEST(SideWorkTest, APieceRunsOnceWhereverItRunsAndItsFailureReachesTheCaller) {
    const struct {
        const char* name;
        bool poolBusy;  // every pool thread held by another piece: the caller runs its piece itself
        bool fails;
    } rows[] = {
        {"beside the caller", false, false},
        {"beside the caller, failing", false, true},
        {"on the caller's thread", true, false},
        {"on the caller's thread, failing", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Gate gate;
        std::vector<std::unique_ptr<SideWork>> holders;
        if (row.poolBusy) {
            for (int i = 0; i < poolThreads(); ++i)
                holders.push_back(std::make_unique<SideWork>([&gate] { gate.enterAndWait(); }));
            // Creating the holders does not mean they have started. Only when all of them are
            // inside the gate is there no thread left for the piece below.
            gate.waitUntilEntered(poolThreads());
        }
        std::atomic<int> runs = 0;
        std::thread::id ranOn;
        Gate started;
        SideWork piece([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
            // Holds the piece on its pool thread until the test has seen it there. With a busy
            // pool it runs inside join on the test's thread, where waiting would block the one
            // thread that could open the gate.
            if (!row.poolBusy) started.enterAndWait();
            if (row.fails) throw std::runtime_error("no memory left");
        });
        if (!row.poolBusy) {
            // Started by a pool thread before the caller asks for it.
            started.waitUntilEntered(1);
            started.open();
        }
        bool threw = false;
        try {
            piece.join();
        } catch (const std::runtime_error&) {
            threw = true;
        }
        EXPECT_EQ(threw, row.fails);
        EXPECT_EQ(runs, 1);
        // ranOn is a plain variable; it may be read here because join has returned and the piece
        // has ended.
        EXPECT_EQ(ranOn == std::this_thread::get_id(), row.poolBusy);
        piece.join();  // a second join neither runs nor throws again
        EXPECT_EQ(runs, 1);
        // Must come before the clear: destroying a holder waits for its piece, which cannot end
        // while the gate is shut.
        gate.open();
        holders.clear();
    }
}

TEST(SideWorkTest, DestroyingAPieceWaitsUntilItHasEnded) {
    Gate gate;
    std::atomic<bool> ended = false;
    std::thread opener;
    {
        SideWork piece([&] {
            gate.enterAndWait();
            ended = true;
        });
        // The piece must already be running, so that the destructor meets work in progress and not
        // a piece still queued.
        gate.waitUntilEntered(1);
        // Opened from another thread because this one goes straight on into the destructor. The
        // thread object is declared outside the block so that it can be joined afterwards.
        opener = std::thread([&gate] { gate.open(); });
    }
    EXPECT_TRUE(ended) << "what the piece uses must outlive it";
    opener.join();
}

TEST(SideWorkTest, PiecesOfManyCallersAllRunWhenThereAreMoreThanPoolThreads) {
    // Callers that each wait for their own piece while the pool is full of other callers' pieces.
    const int callers = 3 * poolThreads();
    std::atomic<int> runs = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
        threads.emplace_back([&runs] {
            for (int n = 0; n < 20; ++n) {
                SideWork piece([&runs] { ++runs; });
                // Must return even if no pool thread becomes free. With 4 pool threads, 12 callers
                // make 20 pieces each, so 240 runs are expected.
                piece.join();
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(runs, callers * 20);
}

}  // namespace
}  // namespace corvane::imaging
