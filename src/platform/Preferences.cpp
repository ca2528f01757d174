/*
 * Keeps a file's values in memory, filled once by the constructor, and hands changes to the
 * process's one PreferenceWriter. Reads look only at the map. A change updates the map and the
 * pending batch under the writer's mutex, queues the file, and announces the key once the mutex is
 * free. Syncing and destruction wait until the queued changes are written or a write fails.
 */
#include "platform/Preferences.h"

#include "platform/PreferenceWriter.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>
#include <vector>

namespace corvane::platform {
namespace {

std::mutex g_standardMutex;
std::unique_ptr<Preferences> g_standard;
// Replaced stores stay alive: a caller may still hold a reference to one.
std::vector<std::unique_ptr<Preferences>> g_retired;
QString g_standardFile;

QString defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Corvane/Corvane View.ini");
}

}  // namespace

Preferences::Preferences(const QString& path)
    : m_file(std::make_shared<detail::PreferenceFile>(QFileInfo(path).absoluteFilePath())) {
    const QSettings settings(path, QSettings::IniFormat);
    // No lock is needed: the writer first learns of m_file through a later change.
    for (const QString& key : settings.allKeys()) m_file->values.emplace(key, settings.value(key));
}

// If this write fails, the writer's own reference keeps the file's state and its pending changes
// for another try.
Preferences::~Preferences() { sync(); }

Preferences& Preferences::standard() {
    std::lock_guard lock(g_standardMutex);
    if (!g_standard)
        g_standard = std::make_unique<Preferences>(g_standardFile.isEmpty() ? defaultFile() : g_standardFile);
    return *g_standard;
}

// Takes effect at the next standard() call; references obtained earlier go on using the old file.
void Preferences::setStandardFile(const QString& path) {
    std::lock_guard lock(g_standardMutex);
    g_standardFile = path;
    if (g_standard) g_retired.push_back(std::move(g_standard));
}

bool Preferences::contains(const QString& key) const {
    std::lock_guard lock(detail::PreferenceWriter::instance().mutex());
    return m_file->values.contains(key);
}

QVariant Preferences::value(const QString& key, const QVariant& fallback) const {
    std::lock_guard lock(detail::PreferenceWriter::instance().mutex());
    const auto found = m_file->values.find(key);
    return found == m_file->values.end() ? fallback : found->second;
}

bool Preferences::boolValue(const QString& key, bool fallback) const {
    const QVariant v = value(key);
    return v.isValid() ? v.toBool() : fallback;
}

// A missing key and a value that does not convert, such as "abc", both give the fallback.
int Preferences::intValue(const QString& key, int fallback) const {
    bool ok = false;
    const int v = value(key).toInt(&ok);
    return ok ? v : fallback;
}

double Preferences::doubleValue(const QString& key, double fallback) const {
    bool ok = false;
    const double v = value(key).toDouble(&ok);
    return ok ? v : fallback;
}

QString Preferences::stringValue(const QString& key, const QString& fallback) const {
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : fallback;
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    {
        auto& writer = detail::PreferenceWriter::instance();
        std::lock_guard lock(writer.mutex());
        m_file->values[key] = value;
        m_file->pending.set(key, value);
        writer.changed(m_file);
    }
    // Emitted after the lock is released: a directly connected slot may read a preference, which
    // takes the same non-recursive mutex.
    Q_EMIT m_changes.changed(key);
}

void Preferences::remove(const QString& key) {
    {
        auto& writer = detail::PreferenceWriter::instance();
        std::lock_guard lock(writer.mutex());
        // What this store does not hold is not in its file either: nothing to write.
        if (detail::eraseKeyAndGroup(m_file->values, key)) {
            // Also drops sets of these keys that are still waiting, so they cannot reach the file
            // after the removal.
            m_file->pending.remove(key);
            writer.changed(m_file);
        }
    }
    // Announced even when nothing was held, and only for the key given: removing "a" does not name
    // "a/b".
    Q_EMIT m_changes.changed(key);
}

bool Preferences::sync() { return detail::PreferenceWriter::instance().flush(m_file); }
bool Preferences::syncAll() { return detail::PreferenceWriter::instance().flushAll(); }
QString Preferences::fileName() const { return m_file->path; }

}  // namespace corvane::platform
