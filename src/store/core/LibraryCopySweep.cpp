#include "store/core/LibraryCopySweep.h"

#include "platform/DataFolders.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace corvane::store {
namespace {

using platform::DataFolders;

/// The records that may name library files: every settings file and sync record of the data folder (their names
/// begin so, whatever a version added to them), and the sync history's copies. The working Folio and the sync's
/// record of what the bucket holds name none that need keeping.
std::vector<QString> recordsThatMayNameFiles() {
    std::vector<QString> records;
    const QDir root(DataFolders::dataRoot());
    for (const QString& name : root.entryList({QStringLiteral("globals*.json"), QStringLiteral("syncBase*.json"),
                                               QStringLiteral("syncHeld*.json"), QStringLiteral("syncRowWrite*.json")},
                                              QDir::Files | QDir::Hidden))
        records.push_back(root.filePath(name));
    const QDir history(DataFolders::syncHistoryFolder());
    for (const QString& name : history.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden))
        records.push_back(history.filePath(name));
    return records;
}

/// The texts of `records`; none when one of them cannot be read.
std::optional<std::vector<QByteArray>> textsOf(const std::vector<QString>& records) {
    std::vector<QByteArray> texts;
    for (const QString& path : records) {
        QFile file(path);
        if (!platform::isRegularFile(path) || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        texts.push_back(file.readAll());
        if (file.error() != QFile::NoError) return std::nullopt;
    }
    return texts;
}

}  // namespace

bool isLibraryCopyName(const QString& name) {
    static const QRegularExpression form(QStringLiteral(
        "^(logo|boxlogo|welcome)-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[a-z0-9]*$"));
    return form.match(name).hasMatch();
}

int removeUnnamedLibraryCopies(const std::function<bool(const QString& name, LibraryFolder folder)>& named) {
    struct Candidate {
        QString path;
        QByteArray name;
    };
    std::vector<Candidate> candidates;
    for (const LibraryFolder folder : {LibraryFolder::branding, LibraryFolder::music}) {
        const QDir dir(libraryFolderPath(folder));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            if (isLibraryCopyName(name) && !named(name, folder))
                candidates.push_back({dir.filePath(name), name.toUtf8()});
    }
    if (candidates.empty()) return 0;
    // A name of this form is plain ASCII: a record names it in its text as it stands, in any version's format.
    const auto texts = textsOf(recordsThatMayNameFiles());
    if (!texts) return 0;
    int removed = 0;
    for (const Candidate& candidate : candidates) {
        const bool inRecord = std::any_of(texts->begin(), texts->end(),
                                          [&](const QByteArray& text) { return text.contains(candidate.name); });
        if (!inRecord && QFile::remove(candidate.path)) ++removed;
    }
    return removed;
}

}  // namespace corvane::store
