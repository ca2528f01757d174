#include "platform/FileChooser.h"

#include "platform/Log.h"

#include <QFileInfo>

namespace corvane::platform {
namespace {

/// Answers every panel as cancelled: without a user nothing is opened or written.
class HeadlessFileChooser final : public FileChooser {
public:
    QStringList chooseToOpen(const OpenRequest& request) override {
        logLine(QStringLiteral("Corvane: open panel without a file chooser: ") + request.message);
        return {};
    }
    std::optional<QString> chooseToSave(const SaveRequest& request) override {
        logLine(QStringLiteral("Corvane: save panel without a file chooser: ") + request.message);
        return std::nullopt;
    }
};

HeadlessFileChooser g_headlessChooser;
FileChooser* g_installedChooser = nullptr;

}  // namespace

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

QStringList ScriptedFileChooser::chooseToOpen(const OpenRequest& request) {
    m_openRequests.append(request);
    if (m_openScript.empty()) return {};
    QStringList answer = m_openScript.front();
    m_openScript.pop_front();
    return answer;
}

std::optional<QString> ScriptedFileChooser::chooseToSave(const SaveRequest& request) {
    m_saveRequests.append(request);
    if (m_saveScript.empty()) return std::nullopt;
    std::optional<QString> answer;
    answer.swap(m_saveScript.front());
    m_saveScript.pop_front();
    return answer;
}

}  // namespace corvane::platform
