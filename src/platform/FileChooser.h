#pragma once
// Open and save panels: every file or folder the user picks comes through the one process-wide
// `FileChooser`, so that the store can ask without linking Widgets and tests can answer. The widget
// implementation lives in src/ui; until one is installed a headless chooser answers "cancelled". Whatever
// answers, a panel starts in the folder last used for its kind of file (a preference "vmv.lastFolder.…"),
// else in the user's standard folder for that kind. Main thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace corvane::platform {

/// The kind of file a panel chooses, which decides the folder it starts in: the folder last used for that
/// kind while it still exists, else the user's standard folder named below, else the home folder.
enum class FileKind {
    other,     ///< the home folder; nothing is remembered
    photos,    ///< shoots to import and an order's original images: Pictures
    rooms,     ///< room photos: Pictures
    swatches,  ///< frame-moulding swatch images: Pictures
    branding,  ///< logos and welcome-slide pictures: Pictures
    songs,     ///< slideshow and intro music: Music
    folios,    ///< Folio files: Documents
    albums,    ///< ProSelect album files: Documents
    exports,   ///< what the application makes (order documents, order folders, videos): Documents
};

/// The preference that remembers the folder last used for `kind` ("vmv.lastFolder.photos"); empty for
/// `FileKind::other`.
QString lastFolderKey(FileKind kind);
/// The folder a panel for `kind` starts in (see FileKind).
QString startFolder(FileKind kind);
/// Remembers the folder holding `chosen` (a file or folder the user picked, or a file to be written) as the
/// folder last used for `kind`.
void rememberFolder(FileKind kind, const QString& chosen);

/// What an open panel may choose.
struct OpenRequest {
    QString message;     ///< what the panel asks for ("Choose a logo image for the order PDF")
    QString acceptText;  ///< the confirm button's text ("Import"); empty: the panel's own
    bool chooseFiles = true;
    bool chooseFolders = false;
    bool multiple = false;
    QStringList extensions;  ///< allowed file extensions, lower case, without the dot; empty: any file
    FileKind kind = FileKind::other;
    QString directory;  ///< folder shown first; empty: the start folder of `kind`
};

/// What a save panel asks for.
struct SaveRequest {
    QString message;
    QString suggestedName;   ///< file name offered at first
    QStringList extensions;  ///< allowed extensions; the first is added to a name that has none of them
    FileKind kind = FileKind::other;
    QString directory;  ///< folder shown first; empty: the start folder of `kind`
};

class FileChooser {
public:
    virtual ~FileChooser() = default;

    /// Runs an open panel modally, in the request's folder or else the start folder of its kind. Returns the
    /// chosen absolute paths (one at most unless `multiple`), or an empty list when the user cancelled; a
    /// choice is remembered as the folder last used for its kind.
    QStringList chooseToOpen(const OpenRequest& request);
    /// Runs a save panel modally, starting as an open panel does. Returns the absolute path to write, with an
    /// allowed extension, or none when the user cancelled; its folder is remembered for the kind.
    std::optional<QString> chooseToSave(const SaveRequest& request);

    /// The process-wide chooser: the installed one, else the headless one.
    static FileChooser& instance();
    /// Installs `chooser` (not owned; it must outlive its installation) and returns the one it replaces;
    /// nullptr goes back to the headless chooser.
    static FileChooser* setInstance(FileChooser* chooser);

protected:
    /// The panels themselves, given the folder to start in.
    virtual QStringList runOpenPanel(const OpenRequest& request) = 0;
    virtual std::optional<QString> runSavePanel(const SaveRequest& request) = 0;
};

/// `path` unchanged when its extension (any case) is one of `extensions` or the list is empty, else
/// `path` + "." + the first extension.
QString withAllowedExtension(const QString& path, const QStringList& extensions);

/// A file chooser that answers from a script, for tests. While it lives it is the process-wide chooser; the
/// one it replaced comes back when it goes. An empty script answers "cancelled".
class ScriptedFileChooser : public FileChooser {
public:
    ScriptedFileChooser();
    ~ScriptedFileChooser() override;
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    /// Queues the paths the next open panel returns (an empty list is a cancel).
    ScriptedFileChooser& openAnswer(const QStringList& paths);
    /// Queues the path the next save panel returns (none is a cancel). The answer is returned as
    /// scripted, without adding an extension, so tests see exactly what they asked for.
    ScriptedFileChooser& saveAnswer(const std::optional<QString>& path);

    /// The requests as the panels were given them, start folder included.
    const QList<OpenRequest>& openRequests() const { return m_openRequests; }
    const QList<SaveRequest>& saveRequests() const { return m_saveRequests; }
    int pending() const { return int(m_openScript.size() + m_saveScript.size()); }

protected:
    QStringList runOpenPanel(const OpenRequest& request) override;
    std::optional<QString> runSavePanel(const SaveRequest& request) override;

private:
    std::deque<QStringList> m_openScript;
    std::deque<std::optional<QString>> m_saveScript;
    QList<OpenRequest> m_openRequests;
    QList<SaveRequest> m_saveRequests;
    FileChooser* m_previous = nullptr;
};

}  // namespace corvane::platform
