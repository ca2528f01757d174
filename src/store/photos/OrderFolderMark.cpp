#include "store/photos/OrderFolderMark.h"

#include "model/Json.h"
#include "platform/DestinationFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

QString orderFolderMarkPath(const QString& folder) { return folder + u'/' + QString::fromUtf16(kOrderFolderMarkName); }

/// A mark is a few lines; anything longer is not one of ours and is not read whole.
constexpr qint64 kMarkReadLimit = 64 * 1024;

/// The mark's bytes, read without following a link and without waiting on a pipe; none when it is no
/// regular file or cannot be read.
std::optional<QByteArray> markBytes(const QString& folder) {
    const int fd = ::open(QFile::encodeName(orderFolderMarkPath(folder)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QFile file;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.read(kMarkReadLimit);
}

}  // namespace

void readJson(const json::Reader& r, OrderFolderOwner& out) {
    r.required("order", out.orderID).field("customer", out.customerName);
}

void writeJson(json::Writer& w, const OrderFolderOwner& value) {
    w.field("order", value.orderID).field("customer", value.customerName);
}

bool hasOrderFolderMark(const QString& folder) {
    struct stat status {};
    return ::lstat(QFile::encodeName(orderFolderMarkPath(folder)).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<OrderFolderOwner> orderFolderOwner(const QString& folder) {
    const auto bytes = markBytes(folder);
    if (!bytes) return std::nullopt;
    // The owner is the one line of JSON after the sentences for people; an earlier mark has none.
    for (const QByteArray& line : bytes->split('\n')) {
        if (!line.startsWith('{')) continue;
        if (auto owner = json::parse<OrderFolderOwner>(line); owner && !owner->orderID.isNull()) return *owner;
    }
    return std::nullopt;
}

std::expected<void, QString> markOrderFolder(const QString& folder, const std::optional<OrderFolderOwner>& owner) {
    // Read by people who come across it: it says what the folder is and why an import passes it by.
    QByteArray text =
        "Corvane View made this folder for an order. It holds copies of photos, so importing a folder that\n"
        "contains it leaves it out. Choose this folder itself to import its photos.\n";
    // JSON keeps a name with line breaks or braces on its one line.
    if (owner)
        if (auto line = json::serialize(*owner)) text += *line + '\n';
    auto written = platform::writeDestinationFile(orderFolderMarkPath(folder), text);
    if (!written) return std::unexpected(written.error().text);
    return {};
}

}  // namespace corvane
