/*
 * Times pieces of work and sums up the results, with a negative number of seconds as the sign of
 * failure. secondsTaken turns a false answer into -1, and alternate stops on a negative value
 * before it reaches a Samples. Samples keeps the raw values and works out its figures afresh at
 * each call.
 */
#include "BenchStats.h"

#include "platform/Format.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace corvane::bench {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Samples::median() const {
    if (m_values.empty()) return 0;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // With 4 samples middle is 2, so the result is the mean of sorted values 1 and 2; with 5 it is
    // value 2 itself.
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::min() const { return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }

double Samples::max() const { return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }

QString Samples::describe(int decimals, const QString& unit) const {
    using platform::format::fixed;
    return fixed(median(), decimals) + u' ' + unit + QStringLiteral(" (") + fixed(min(), decimals) +
           QStringLiteral(" to ") + fixed(max(), decimals) + u')';
}

bool alternate(int repetitions, const std::function<double()>& first, const std::function<double()>& second,
               Samples& firstSamples, Samples& secondSamples, const std::function<void()>& between) {
    const auto run = [&](const std::function<double()>& contender, Samples& samples) {
        if (between) between();
        const double seconds = contender();
        if (seconds < 0) return false;
        samples.add(seconds);
        return true;
    };
    for (int i = 0; i < repetitions; ++i) {
        // Three repetitions run first, second, second, first, first, second. A failure
        // short-circuits the &&, so the two Samples can end up one apart in length.
        const bool ok = i % 2 == 0 ? run(first, firstSamples) && run(second, secondSamples)
                                   : run(second, secondSamples) && run(first, firstSamples);
        if (!ok) return false;
    }
    return true;
}

double secondsTaken(const std::function<bool()>& work) {
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

}  // namespace corvane::bench
