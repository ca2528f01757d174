#pragma once
// Tells the person when the working files cannot be written (a full data disk): one alert at the first failed
// save, none at the saves that fail after it (the sidebar says "Save failed" meanwhile), and again only after a
// save has succeeded and a later one fails. The alert comes from the event loop, never from inside the save
// that failed. And the question a quit asks while they still cannot be written. Owned by the main window's
// content; main thread.

#include "platform/Prompter.h"

#include <QObject>
#include <QString>

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

class SaveFailureNotice : public QObject {
    Q_OBJECT
public:
    /// Follows `store`, which must outlive the notice; a failure already there is told once the event loop runs.
    explicit SaveFailureNotice(store::FolioDocument& store, QObject* parent = nullptr);

    /// The alert for the working files' failure `failure` (its own words: "Could not write “library.json”: …").
    static platform::Prompt prompt(const QString& failure);

    /// At a quit, once the store has tried its working files again: true when nothing that is not on the disk
    /// would be lost, or the person chose "Quit Anyway"; false ("Don't Quit", or the question dismissed) to keep
    /// running. The question names what would be lost: the studio settings, the viewing (by its Folio file's
    /// name, when the file lacks the latest changes; else this viewing's working copy), and the cart lines'
    /// pictures not written (by the lines' titles, never by their files). The question goes by itself, and the
    /// quit goes on, once what failed is written while it is asked and nothing is at risk any more.
    static bool confirmQuit(const store::FolioDocument& store);
    /// That question, for what `store` could not write.
    static platform::Prompt quitPrompt(const store::FolioDocument& store);

private:
    void follow();
    void tell();

    store::FolioDocument& m_store;
    bool m_told = false;    ///< the failures since the last save that succeeded have been told
    bool m_queued = false;  ///< a telling is on its way
};

}  // namespace corvane::app
