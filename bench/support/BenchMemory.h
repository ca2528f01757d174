#pragma once
// Resident memory of processes, read from /proc, for the benchmarks that print a peak beside their times.
// Figures are MB of 10^6 bytes.

#include <QtGlobal>

namespace corvane::bench {

/// A field of /proc/<pid>/status ("VmRSS", "VmHWM") in MB; 0 when the process is gone or has no such field.
double statusMB(qint64 pid, const char* field);

/// The same field of this process.
double ownStatusMB(const char* field);

/// The same fields in kB of 1024 bytes, as the kernel gives them.
double statusKB(qint64 pid, const char* field);
double ownStatusKB(const char* field);

/// Starts this process's resident peak ("VmHWM") again from its present size, so a later peak belongs to
/// what ran in between. False when the system does not allow it (the peak then counts from the start).
bool resetOwnPeak();

}  // namespace corvane::bench
