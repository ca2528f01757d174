#pragma once
// Saving a new viewing as a Folio file right after its import: a save panel proposes the client's name as
// the file name, the Folio writes the file in the background, and the caller's `onSaved` runs once it is
// written. A write that fails is told to the photographer and `onSaved` does not run, so the sheet that
// asked stays open for another try. Main thread.

#include <QObject>
#include <QString>

#include <functional>

namespace corvane::platform {
class FileChooser;
class Prompter;
}  // namespace corvane::platform
namespace corvane::store {
class FolioActions;
class OrderBook;
}  // namespace corvane::store

namespace corvane::show {

/// The file name offered for `customerName`: the name made safe for a file name as every name the
/// application makes is (platform::safeName: trimmed, without control characters or "/",
/// "Untitled" when that leaves nothing), followed by ".cvf".
QString proposedFolioFileName(const QString& customerName);

/// What a save asks and tells.
struct SaveViewingServices {
    store::OrderBook& orders;
    store::FolioActions& folio;
    platform::FileChooser& files;
    platform::Prompter& prompter;
};

/// Runs the save panel for the active customer's Folio. Returns false, doing nothing, when the panel was
/// cancelled. Otherwise the write starts and true is returned; when it ends, `onSaved` runs after a good
/// write and the failure is told after a bad one, both only while `context` lives.
bool saveViewingAsFolio(const SaveViewingServices& services, QObject* context, std::function<void()> onSaved,
                        std::function<void()> onFailed = {});

}  // namespace corvane::show
