#pragma once
// Repeated timings of two contenders: each repetition runs both, the one that goes first alternating, and
// the figures are medians with their spread, so neither side gains from running first or from one lucky run.

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

namespace corvane::bench {

/// Processor time of the calling thread in milliseconds: what a piece of work costs the main thread, whatever
/// else runs (on a loaded machine the wall clock also counts the time the thread waited for a core).
double threadCpuMs();

/// The seconds `work` took on the wall clock, or -1 when it said it failed.
double secondsTaken(const std::function<bool()>& work);

/// The measurements of one contender.
class Samples {
public:
    void add(double value) { m_values.push_back(value); }
    bool empty() const { return m_values.empty(); }
    double median() const;
    double min() const;
    double max() const;
    /// "1.234 s (1.200 to 1.300)", with `decimals` digits after the point and `unit` after the median.
    QString describe(int decimals, const QString& unit) const;

private:
    std::vector<double> m_values;
};

/// Milliseconds of the calling thread's processor time and of the wall clock, one sample of each per piece
/// of work measured.
struct Timed {
    Samples wall, cpu;

    template <class Work>
    void measure(Work&& work) {
        QElapsedTimer clock;
        clock.start();
        const double start = threadCpuMs();
        work();
        cpu.add(threadCpuMs() - start);
        wall.add(double(clock.nsecsElapsed()) / 1e6);
    }
};

/// Runs `first` and `second` `repetitions` times each, alternating which goes first (the first one starts
/// with `first`). Each gives the seconds one run took, or a negative value when it failed; a failure stops the
/// repetitions. `between` (may be empty) runs untimed before every single run. False when any run failed.
bool alternate(int repetitions, const std::function<double()>& first, const std::function<double()>& second,
               Samples& firstSamples, Samples& secondSamples, const std::function<void()>& between = {});

}  // namespace corvane::bench
