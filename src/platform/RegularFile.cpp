#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace corvane::platform {

std::expected<void, QString> checkRegularFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::unexpected(QStringLiteral("“%1” does not exist or cannot be read.").arg(name));
    if (!S_ISREG(status.st_mode)) return std::unexpected(QStringLiteral("“%1” is not a regular file.").arg(name));
    return {};
}

bool isRegularFile(const QString& path) { return checkRegularFile(path).has_value(); }

}  // namespace corvane::platform
