/*
 * Sends each line to standard error and, while a capture lives, to one process-wide list as well,
 * both under one mutex, so lines from several threads keep the same order in both.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace corvane::platform {
namespace {
std::mutex g_logMutex;
QStringList* g_capture = nullptr;
}  // namespace

void logLine(const QString& line) {
    std::lock_guard lock(g_logMutex);
    if (g_capture) g_capture->append(line);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_logMutex);
    g_capture = new QStringList;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_logMutex);
    delete g_capture;
    g_capture = nullptr;
}

QStringList LogCapture::lines() const {
    std::lock_guard lock(g_logMutex);
    return g_capture ? *g_capture : QStringList{};
}

bool LogCapture::contains(const QString& prefix) const {
    // lines() locks the mutex itself and returns a copy, so this function must not hold the lock.
    for (const QString& line : lines())
        if (line.startsWith(prefix)) return true;
    return false;
}

}  // namespace corvane::platform
