#pragma once
// The abusive clients the stand-in benchmark runs beside a normal reader, each on threads of its own from
// construction until destruction: connections held open and idle, heads sent a byte a second, password
// guessing, bulk transfers, and bodies left half-sent. They keep their pressure up: a connection the
// server closes is opened again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace corvane::bench::standin {

class Abuse {
public:
    virtual ~Abuse();
    /// What the abuse saw, for the report ("413: 120, reopened: 118").
    virtual std::string summary() const { return {}; }
    /// Whether every abusive client has started (all its connections opened).
    bool ready() const { return m_ready.load(); }

protected:
    void setReady() { m_ready = true; }
    /// Stops the clients and waits for their threads; every subclass calls it first in its destructor, as
    /// the threads use the subclass's members.
    void stopAll();
    void run(std::function<void()> loop);
    bool stopping() const { return m_stop.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ready{false};
    std::vector<std::thread> m_threads;
};

/// `count` connections opened and never sent a byte.
std::unique_ptr<Abuse> holdIdleConnections(int port, int count);
/// `count` connections each sending a request head one byte a second, never ending it.
std::unique_ptr<Abuse> dribbleHeads(int port, const std::string& apiKey, int count);
/// `loops` clients signing in with wrong passwords as fast as they are answered, taking the `emails` in turn.
std::unique_ptr<Abuse> guessPasswords(int port, const std::string& apiKey, std::vector<std::string> emails, int loops);
/// One client upserting `upsert` (a whole request) over and over, and `downloads` clients downloading the
/// object at `object` (a whole request) over and over.
std::unique_ptr<Abuse> bulkTransfers(int port, const std::string& upsert, const std::string& object, int downloads);
/// `count` connections each announcing a body of `declared` bytes to `target` without a signed-in token,
/// sending `sent` bytes of it and then holding the connection.
std::unique_ptr<Abuse> holdHalfSentBodies(int port, const std::string& apiKey, const std::string& target, int count,
                                          std::int64_t declared, std::int64_t sent);

}  // namespace corvane::bench::standin
