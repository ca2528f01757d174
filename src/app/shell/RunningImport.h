#pragma once
// The photo import under way, as quitting sees it: the quit prompt names it, quitting stops it, and the next
// launch is told how many photos it brought into the viewing before it was stopped. It keeps the photos the
// Folio held when the import started, so that it can tell the import's own photos apart. Owned by the Folio
// commands; main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::store {
class FolioDocument;
}
namespace corvane::platform {
class Preferences;
}

namespace corvane::app {

class RunningImport : public QObject {
    Q_OBJECT
public:
    explicit RunningImport(QObject* parent = nullptr);

    /// Follows the imports of `store` from now on; none follows nothing.
    void setStore(store::FolioDocument* store);

    /// True while an import runs (or walks its folders before it starts making photos).
    bool isRunning() const;
    /// The quit prompt's sentence about the running import: "Photos are still being imported (37 of 96): …".
    QString quitPromptText() const;

    /// Stops the running import because the application quits, and leaves word for the next launch of how
    /// many of its photos it brought in. Nothing when no import runs.
    void stopForQuit();

    /// The word a quit during an import left for this launch, as an alert's message and text, taken out of
    /// `prefs` (so it is told once); none when the last quit stopped no import.
    struct Note {
        QString message;
        QString text;
    };
    static std::optional<Note> takeNote(platform::Preferences& prefs);
    /// Tells the user what `takeNote` finds, in an alert.
    static void tellNote(platform::Preferences& prefs);

private:
    void follow();
    /// Photos of the Folio that the running import has brought in so far.
    int photosBroughtIn() const;
    /// The number of files the running import works on; 0 while it is still walking the chosen folders.
    std::int64_t total() const;

    QPointer<store::FolioDocument> m_store;
    bool m_wasRunning = false;
    std::vector<QUuid> m_before;  ///< sorted: the photos held when the import started
};

}  // namespace corvane::app
