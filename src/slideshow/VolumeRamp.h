#pragma once
// A volume fade of one audio player, run on the show clock: the volume moves in a straight line from where it
// stands to the target over the fade's length, in small steps whose values are worked out from the fade's
// start, so late steps catch up instead of stretching the fade. The ramp belongs to whoever owns the player and
// must not outlive the player. Main thread.

#include "slideshow/AudioPlayback.h"
#include "slideshow/ShowClock.h"

namespace corvane::slideshow {

class VolumeRamp {
public:
    /// Time between two volume steps.
    static constexpr double kStep = 0.04;

    explicit VolumeRamp(ShowClock& clock) : m_clock(clock) {}
    ~VolumeRamp() { cancel(); }
    VolumeRamp(const VolumeRamp&) = delete;
    VolumeRamp& operator=(const VolumeRamp&) = delete;

    /// Fades `player` from its current volume to `target` over `seconds` (0 or less: at once), replacing a
    /// fade that was running.
    void start(AudioPlayer& player, double target, double seconds);
    /// Leaves the volume where it stands.
    void cancel();
    bool isRunning() const { return m_timer != 0; }

private:
    void step();

    ShowClock& m_clock;
    AudioPlayer* m_player = nullptr;
    double m_from = 0;
    double m_to = 0;
    double m_start = 0;
    double m_length = 0;
    long long m_steps = 0;  ///< steps taken since the fade's start
    ShowClock::TimerId m_timer = 0;
};

}  // namespace corvane::slideshow
