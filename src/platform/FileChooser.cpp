#include "platform/FileChooser.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane::platform {
namespace {

/// Answers every panel as cancelled: without a user nothing is opened or written.
class HeadlessFileChooser final : public FileChooser {
protected:
    QStringList runOpenPanel(const OpenRequest& request) override {
        logLine(QStringLiteral("Corvane: open panel without a file chooser: ") + request.message);
        return {};
    }
    std::optional<QString> runSavePanel(const SaveRequest& request) override {
        logLine(QStringLiteral("Corvane: save panel without a file chooser: ") + request.message);
        return std::nullopt;
    }
};

HeadlessFileChooser g_headlessChooser;
FileChooser* g_installedChooser = nullptr;

/// Each kind's remembered folder (under "vmv.lastFolder.") and the user's standard folder it starts in first.
struct KindFolders {
    FileKind kind;
    const char* name;
    QStandardPaths::StandardLocation standard;
};
constexpr KindFolders kindFolders[] = {
    {FileKind::photos, "photos", QStandardPaths::PicturesLocation},
    {FileKind::rooms, "rooms", QStandardPaths::PicturesLocation},
    {FileKind::swatches, "swatches", QStandardPaths::PicturesLocation},
    {FileKind::branding, "branding", QStandardPaths::PicturesLocation},
    {FileKind::songs, "songs", QStandardPaths::MusicLocation},
    {FileKind::folios, "folios", QStandardPaths::DocumentsLocation},
    {FileKind::albums, "albums", QStandardPaths::DocumentsLocation},
    {FileKind::exports, "exports", QStandardPaths::DocumentsLocation},
};

const KindFolders* foldersOf(FileKind kind) {
    for (const KindFolders& folders : kindFolders)
        if (folders.kind == kind) return &folders;
    return nullptr;
}

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString lastFolderKey(FileKind kind) {
    const KindFolders* folders = foldersOf(kind);
    return folders ? QStringLiteral("vmv.lastFolder.") + QLatin1String(folders->name) : QString();
}

QString startFolder(FileKind kind) {
    // A remembered folder that has gone (a drive unplugged, a folder deleted) is passed over, not shown empty.
    if (const QString key = lastFolderKey(kind); !key.isEmpty()) {
        const QString last = Preferences::standard().stringValue(key);
        if (isFolder(last)) return last;
    }
    if (const KindFolders* folders = foldersOf(kind)) {
        const QString standard = QStandardPaths::writableLocation(folders->standard);
        if (isFolder(standard)) return standard;
    }
    return QDir::homePath();
}

void rememberFolder(FileKind kind, const QString& chosen) {
    const QString key = lastFolderKey(kind);
    if (key.isEmpty() || chosen.isEmpty()) return;
    Preferences::standard().setValue(key, QFileInfo(chosen).absolutePath());
}

QStringList FileChooser::chooseToOpen(const OpenRequest& request) {
    OpenRequest panel = request;
    if (panel.directory.isEmpty()) panel.directory = startFolder(request.kind);
    const QStringList chosen = runOpenPanel(panel);
    if (!chosen.isEmpty()) rememberFolder(request.kind, chosen.front());
    return chosen;
}

std::optional<QString> FileChooser::chooseToSave(const SaveRequest& request) {
    SaveRequest panel = request;
    if (panel.directory.isEmpty()) panel.directory = startFolder(request.kind);
    const std::optional<QString> chosen = runSavePanel(panel);
    if (chosen) rememberFolder(request.kind, *chosen);
    return chosen;
}

FileChooser& FileChooser::instance() {
    return g_installedChooser ? *g_installedChooser : static_cast<FileChooser&>(g_headlessChooser);
}

FileChooser* FileChooser::setInstance(FileChooser* chooser) {
    FileChooser* previous = g_installedChooser;
    g_installedChooser = chooser;
    return previous;
}

QString withAllowedExtension(const QString& path, const QStringList& extensions) {
    if (extensions.isEmpty()) return path;
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& allowed : extensions)
        if (suffix.compare(allowed, Qt::CaseInsensitive) == 0) return path;
    return path + QLatin1Char('.') + extensions.first();
}

ScriptedFileChooser::ScriptedFileChooser() : m_previous(FileChooser::setInstance(this)) {}

ScriptedFileChooser::~ScriptedFileChooser() {
    if (&FileChooser::instance() == this) FileChooser::setInstance(m_previous);
}

ScriptedFileChooser& ScriptedFileChooser::openAnswer(const QStringList& paths) {
    m_openScript.push_back(paths);
    return *this;
}

ScriptedFileChooser& ScriptedFileChooser::saveAnswer(const std::optional<QString>& path) {
    m_saveScript.push_back(path);
    return *this;
}

QStringList ScriptedFileChooser::runOpenPanel(const OpenRequest& request) {
    m_openRequests.append(request);
    if (m_openScript.empty()) return {};
    QStringList answer = m_openScript.front();
    m_openScript.pop_front();
    return answer;
}

std::optional<QString> ScriptedFileChooser::runSavePanel(const SaveRequest& request) {
    m_saveRequests.append(request);
    if (m_saveScript.empty()) return std::nullopt;
    std::optional<QString> answer;
    answer.swap(m_saveScript.front());
    m_saveScript.pop_front();
    return answer;
}

}  // namespace corvane::platform
