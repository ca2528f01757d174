#include "slideshow/VolumeRamp.h"

#include <algorithm>
#include <cmath>

namespace corvane::slideshow {

void VolumeRamp::start(AudioPlayer& player, double target, double seconds) {
    cancel();
    if (!(seconds > 0)) {
        player.setVolume(target);
        return;
    }
    m_player = &player;
    m_from = player.volume();
    m_to = target;
    m_start = m_clock.now();
    m_length = seconds;
    m_steps = 1;
    m_timer = m_clock.at(m_start + std::min(kStep, m_length), [this] { step(); });
}

void VolumeRamp::cancel() {
    if (m_timer) m_clock.cancel(m_timer);
    m_timer = 0;
    m_player = nullptr;
}

void VolumeRamp::step() {
    m_timer = 0;
    // The step due at the fade's end is the last, whatever rounding makes of the time.
    const bool last = double(m_steps) * kStep >= m_length;
    const double done = last ? 1.0 : std::clamp((m_clock.now() - m_start) / m_length, 0.0, 1.0);
    m_player->setVolume(m_from + (m_to - m_from) * done);
    if (done >= 1.0) {
        m_player = nullptr;
        return;
    }
    // The next step counts from the fade's start, so a late step does not push the rest of the fade back; the
    // count only grows, so rounding can never set the same step twice.
    m_steps = std::max(m_steps + 1, static_cast<long long>(std::floor((m_clock.now() - m_start) / kStep)) + 1);
    m_timer = m_clock.at(std::min(m_start + double(m_steps) * kStep, m_start + m_length), [this] { step(); });
}

}  // namespace corvane::slideshow
