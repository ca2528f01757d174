#pragma once
// Waiting in tests for what the code under test does later (queued calls, timers, worker threads, other
// processes). A test waits for the event itself, never for a length of time, so that it holds on a slow or
// busy machine: a two-core computer running the suite at twice its cores beside other work.

#include <chrono>
#include <functional>

namespace corvane::test {

/// How long a test waits for something that must happen before it counts it as not happening. Only a
/// failing test waits this long (a wait that holds returns at once), so it is generous: a test process may
/// get a small share of one core for seconds at a time, and this stays far below CTest's time-out.
inline constexpr int kPatienceMs = 60'000;

/// Processes this thread's events until `done` holds or `msecs` pass; true when it holds.
bool waitUntil(const std::function<bool()>& done, int msecs = kPatienceMs);

/// Returns once every timer of this thread that falls due within `interval` from now has fired, however late
/// the process is scheduled: it processes events until a timer started now, due after all of them, has fired
/// (Qt fires timers in the order they fall due; a coarse timer fires at most 5 % late). For proving that what
/// a timer would do has not happened.
void runTimersDueWithin(std::chrono::milliseconds interval);

/// Returns once every event posted to this thread before the call has been delivered (queued calls, a future
/// watcher's call-outs), however late the process is scheduled: it processes events until a call queued now,
/// behind all of them, has run. For proving that what such an event would do has not happened.
void runPostedEvents();

}  // namespace corvane::test
