#include "store/photos/OrderFolderMark.h"

#include "platform/DestinationFile.h"

#include <QFile>

#include <sys/stat.h>

namespace corvane {

namespace {

QString orderFolderMarkPath(const QString& folder) { return folder + u'/' + QString::fromUtf16(kOrderFolderMarkName); }

}  // namespace

bool hasOrderFolderMark(const QString& folder) {
    struct stat status {};
    return ::lstat(QFile::encodeName(orderFolderMarkPath(folder)).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::expected<void, QString> markOrderFolder(const QString& folder) {
    // Read by people who come across it: it says what the folder is and why an import passes it by.
    static const QByteArray text =
        "Corvane View made this folder for an order. It holds copies of photos, so importing a folder that\n"
        "contains it leaves it out. Choose this folder itself to import its photos.\n";
    auto written = platform::writeDestinationFile(orderFolderMarkPath(folder), text);
    if (!written) return std::unexpected(written.error().text);
    return {};
}

}  // namespace corvane
