/*
 * Builds the environment for a launched program by creating its folders under one root and
 * pointing the home, XDG and data variables at them.
 */
#include "BenchLaunch.h"

#include <QDir>
#include <QFile>

namespace corvane::bench {

QProcessEnvironment privateEnvironment(const QString& root) {
    // Starting from the inherited environment keeps variables such as DISPLAY and PATH; the
    // inserts below replace only their own entries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"home", "run", "data", "config", "cache"})
        QDir().mkpath(root + u'/' + QLatin1String(name));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("CORVANE_DATA_ROOT"), root + QStringLiteral("/data"));
    return environment;
}

}  // namespace corvane::bench
