#pragma once
// A one-slot mailbox for a Folio file handed in from outside (file manager, second launch) before the main
// window can open it: a new path replaces an unconsumed one; the window takes it out. Held by the Folio
// commands; main thread.

#include <QString>

#include <optional>

namespace corvane::app {

class PendingOpen {
public:
    const std::optional<QString>& url() const { return m_url; }
    void setUrl(std::optional<QString> path) { m_url = std::move(path); }
    /// The parked path, leaving the slot empty.
    std::optional<QString> take();

private:
    std::optional<QString> m_url;
};

}  // namespace corvane::app
