#include "platform/Preferences.h"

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

Preferences::Preferences(const QString& path) : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

Preferences& Preferences::standard() {
    std::lock_guard lock(g_standardMutex);
    if (!g_standard)
        g_standard = std::make_unique<Preferences>(g_standardFile.isEmpty() ? defaultFile() : g_standardFile);
    return *g_standard;
}

void Preferences::setStandardFile(const QString& path) {
    std::lock_guard lock(g_standardMutex);
    g_standardFile = path;
    if (g_standard) g_retired.push_back(std::move(g_standard));
}

bool Preferences::contains(const QString& key) const { return m_settings->contains(key); }

QVariant Preferences::value(const QString& key, const QVariant& fallback) const {
    return m_settings->value(key, fallback);
}

bool Preferences::boolValue(const QString& key, bool fallback) const {
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toBool() : fallback;
}

int Preferences::intValue(const QString& key, int fallback) const {
    bool ok = false;
    const int v = m_settings->value(key).toInt(&ok);
    return ok ? v : fallback;
}

double Preferences::doubleValue(const QString& key, double fallback) const {
    bool ok = false;
    const double v = m_settings->value(key).toDouble(&ok);
    return ok ? v : fallback;
}

QString Preferences::stringValue(const QString& key, const QString& fallback) const {
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toString() : fallback;
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
    Q_EMIT m_changes.changed(key);
}

void Preferences::remove(const QString& key) {
    m_settings->remove(key);
    Q_EMIT m_changes.changed(key);
}
void Preferences::sync() { m_settings->sync(); }
QString Preferences::fileName() const { return m_settings->fileName(); }

}  // namespace corvane::platform
