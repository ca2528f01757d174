/*
 * Works out the current second, where a set clock replaces the system's, and the spool folder.
 */
#include "core/BackendConfig.h"

#include <QDateTime>
#include <QDir>

namespace corvane::backend {

std::int64_t BackendConfig::now() const { return clock ? clock() : QDateTime::currentSecsSinceEpoch(); }

QString BackendConfig::spoolDir() const { return QDir(dataDir).filePath(QStringLiteral("uploads")); }

}  // namespace corvane::backend
