/*
 * Turns std::chrono::steady_clock into whole milliseconds through one shared, stateless instance,
 * built on first use; the readings tell no time of day.
 */
#include "platform/Clock.h"

#include <chrono>

namespace corvane::platform {
namespace {

class SteadyClock final : public Clock {
public:
    qint64 nowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

const Clock& Clock::steady() {
    static const SteadyClock clock;
    return clock;
}

}  // namespace corvane::platform
