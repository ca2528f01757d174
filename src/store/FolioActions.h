#pragma once
// FolioActions: what a screen may ask of the open Folio as a whole, beyond the facets it shows: the
// debounced save of the working files, removing photos together with the cart lines that carry them,
// writing the Folio file elsewhere (a viewing's copy, an order folder's copy) and an immediate backup. The
// document implements it; screens get it from their section context, so none of them depends on the
// document's own header. Main thread.

#include "model/IdHash.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

/// Why saving or opening a Folio file did not happen.
struct FolioFileError {
    bool canceled = false;  ///< stopped by the person waiting: nothing to report
    QString reason;         ///< why, in a sentence for the user ("The system reported: No space left on device.")
};
/// What saving or opening a Folio file that went through leaves to tell the user.
struct FolioFileNotes {
    /// Opening: the names of the photos of the Folio whose display copy could be neither unpacked nor made again
    /// from their original. They are in the Folio all the same, shown as missing.
    QStringList unreadablePhotos;
    /// Saving: what the file leaves out because it is larger than a Folio file carries: the names of the photos
    /// whose display copy it is (made again from their original where the file is opened), the titles of the
    /// cart lines and designs whose picture it is.
    QStringList tooLarge;
    /// Saving: what the file lacks because this computer has neither the picture nor, for a photo, an original
    /// to make its display copy again from: the names of the photos, the titles of the cart lines and designs.
    QStringList leftOut;
    /// Opening: the fields of the Folio whose text was longer than a text may hold, kept shortened at the bound
    /// (their path in the record: "orders[1].cart[0].notes").
    QStringList shortenedTexts;
    /// The same fields as the person reads them ("the notes of the cart line “16×20 Framed print”").
    QStringList shortenedNames;
};
/// How saving or opening a Folio file ended.
using FolioFileResult = std::expected<FolioFileNotes, FolioFileError>;

/// What a save that went through says of what its file lacks, in sentences for an alert that begin with `file`
/// ("The Folio", "The Folio copy"); empty when it lacks nothing.
QString savedFolioNotesText(const FolioFileNotes& notes, const QString& file = QStringLiteral("The Folio"));
/// What an open that went through says of the texts it kept shortened, in sentences for an alert; empty when it
/// kept every text whole.
QString openedFolioShortenedText(const FolioFileNotes& notes);

class FolioActions {
public:
    virtual ~FolioActions() = default;
    FolioActions() = default;
    FolioActions(const FolioActions&) = delete;
    FolioActions& operator=(const FolioActions&) = delete;

    /// Asks for a save of both working files 0.4 s after the last call.
    virtual void scheduleSave() = 0;
    /// Marks the open Folio changed and asks for the debounced save: what a field bound to Folio data does
    /// on each change.
    virtual void folioChanged() = 0;
    /// Runs a pending save now and waits for it, or waits until every queued write has finished.
    virtual void flushPendingSave() = 0;
    /// Removes the photos, their derived files inside the cache folder, their show-order entries and the
    /// active cart's lines that use any of them.
    virtual void removeItems(const IdSet& photoIDs) = 0;
    /// Writes the Folio file at `path` and makes it the current one; `done` gets the failure, with nothing
    /// changed and any previous file at `path` intact, when the write failed or was cancelled.
    virtual std::shared_ptr<jobs::Job> startSaveFolio(const QString& path,
                                                      std::function<void(FolioFileResult)> done) = 0;
    /// The immediate backup ("Back up this order now"), waited for.
    virtual void writeBackup() = 0;
    /// Why the last write of the studio settings' file failed; none while it was last written whole. What is not
    /// saved here is not sent either, so a sync's status reads it.
    virtual const std::optional<QString>& globalsWriteFailure() const = 0;
    /// Calls `changed` on `context`'s thread whenever a working file's failure changes, for as long as `context`
    /// lives.
    virtual void followWriteFailures(QObject* context, std::function<void()> changed) = 0;
};

}  // namespace corvane::store
