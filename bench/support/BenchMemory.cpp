/*
 * Reads one named field from a process's /proc status file and converts it from the kernel's kB to
 * MB of 10^6 bytes.
 */
#include "BenchMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace corvane::bench {
namespace {

double fieldKB(const QString& statusPath, const char* field) {
    QFile file(statusPath);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // The colon makes the whole field name match, not just its beginning. A line "VmHWM: 51200 kB"
    // gives 51200.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// 51200 kB are 52,428,800 bytes, so 52.4 MB.
double inMB(double kilobytes) { return kilobytes * 1024 / 1e6; }

}  // namespace

double statusKB(qint64 pid, const char* field) { return fieldKB(QStringLiteral("/proc/%1/status").arg(pid), field); }

double ownStatusKB(const char* field) { return fieldKB(QStringLiteral("/proc/self/status"), field); }

double statusMB(qint64 pid, const char* field) { return inMB(statusKB(pid, field)); }

double ownStatusMB(const char* field) { return inMB(ownStatusKB(field)); }

bool resetOwnPeak() {
    // "5" asks the kernel to set the peak resident size to the present one.
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    // False when the file cannot be opened or the write is refused.
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

}  // namespace corvane::bench
