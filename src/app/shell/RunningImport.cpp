/*
 * Tells an import's own photos from those the Folio already held by comparing ids with a snapshot
 * taken when the import starts. follow() takes that snapshot on the library's job signal, and the
 * counts are worked out on demand from it or from the job's progress. On quitting, stopForQuit()
 * writes two numbers to the preferences; at the next launch tellNote() reads them through
 * takeNote() and shows them as an alert.
 */
#include "app/shell/RunningImport.h"

#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "jobs/Job.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"

#include <algorithm>

namespace corvane::app {

namespace {

// Must stay above the two keys built from it: constants in one file are initialised in the order
// of their definitions.
const QString kNoteKey = QStringLiteral("vmv.stoppedImport");
const QString kBroughtInKey = kNoteKey + QStringLiteral("/photosImported");
const QString kTotalKey = kNoteKey + QStringLiteral("/photosChosen");

QString photosOf(int count) {
    return count == 1 ? QStringLiteral("1 photo") : QString::number(count) + QStringLiteral(" photos");
}

/// What a stopped import brought in, as the next launch tells it.
QString stoppedImportText(int broughtIn, int total) {
    // stopForQuit() stores a total of 0 when the folders were still being walked, so there is no
    // "x of y" to tell.
    if (total <= 0)
        return QStringLiteral(
            "Corvane View quit while the import was still looking for its photos, so none "
            "were imported. Import them again to add them to this viewing.");
    QString text;
    if (broughtIn <= 0)
        text = QStringLiteral("None of the %1 chosen were imported before Corvane View quit.").arg(photosOf(total));
    else
        text = QStringLiteral("%1 of the %2 chosen %3 imported before Corvane View quit.")
                   .arg(broughtIn)
                   .arg(photosOf(total))
                   .arg(broughtIn == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    // With 37 of 96 the advice about the rest is added; with 96 of 96 nothing is left and the text
    // ends after its first sentence.
    if (broughtIn < total)
        text += QStringLiteral(
            " Import the same photos again to add the rest: those already in this viewing "
            "are skipped.");
    return text;
}

}  // namespace

RunningImport::RunningImport(QObject* parent) : QObject(parent) {}

void RunningImport::setStore(store::FolioDocument* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // With the flag cleared, the follow() below treats an import already running in the new store
    // as just started, and the photos held at that moment become its baseline.
    m_wasRunning = false;
    m_before.clear();
    if (!store) return;
    connect(&store->photoLibrary(), &store::PhotoLibrary::importJobChanged, this, &RunningImport::follow);
    follow();
}

// Only the step from not running to running takes a snapshot. A further signal during the same
// import leaves the list alone, so photos already brought in keep counting as new.
void RunningImport::follow() {
    const bool running = isRunning();
    if (running && !m_wasRunning) {
        // Sorted ids rather than a hash set: ids come from Folio files, and crafted ones can all hash alike.
        m_before.clear();
        for (const ImageItem& photo : m_store->photoLibrary().items()) m_before.push_back(photo.id);
        std::sort(m_before.begin(), m_before.end());
    }
    m_wasRunning = running;
}

bool RunningImport::isRunning() const { return m_store && m_store->photoLibrary().isImportRunning(); }

// Counts the photos whose ids are missing from the snapshot: with a and b held at the start and a,
// b, c and d now, the result is 2. A photo removed again during the import is not counted.
int RunningImport::photosBroughtIn() const {
    if (!isRunning()) return 0;
    // The binary search relies on the sort in follow(); an unsorted list would make held photos
    // look new.
    const auto held = [this](const QUuid& id) { return std::binary_search(m_before.begin(), m_before.end(), id); };
    return int(std::count_if(m_store->photoLibrary().items().begin(), m_store->photoLibrary().items().end(),
                             [&](const ImageItem& photo) { return !held(photo.id); }));
}

std::int64_t RunningImport::total() const {
    // The walk of the chosen folders has no range: the count comes with the making of the photos.
    return isRunning() ? m_store->photoLibrary().importJob()->progress().maximum : 0;
}

QString RunningImport::quitPromptText() const {
    if (!isRunning()) return {};
    const std::int64_t total = this->total();
    // The count the import's progress row shows: files finished, whether or not they became photos.
    if (total <= 0) return QStringLiteral("Photos are still being looked for to import: quitting stops the import.");
    // The cast drops the fraction of a file: 0.4 of 96 is 38.4 and shows as 38.
    const auto done =
        static_cast<std::int64_t>(m_store->photoLibrary().importJob()->progress().fraction() * double(total));
    const QString text = QStringLiteral(
        "Photos are still being imported (%1 of %2): quitting stops the import, and the photos imported so far "
        "stay in this viewing.");
    return text.arg(done).arg(total);
}

void RunningImport::stopForQuit() {
    if (!isRunning()) return;
    platform::Preferences& prefs = m_store->preferences();
    // Both numbers must be read before the cancel, because they fall to 0 as soon as no import
    // runs.
    prefs.setValue(kBroughtInKey, photosBroughtIn());
    prefs.setValue(kTotalKey, qlonglong(total()));
    m_store->photoLibrary().cancelImports();
}

std::optional<RunningImport::Note> RunningImport::takeNote(platform::Preferences& prefs) {
    // Tests that the key is there, not its value, since a stored total of 0 is also a note to
    // tell.
    if (!prefs.contains(kTotalKey)) return std::nullopt;
    const int broughtIn = prefs.intValue(kBroughtInKey);
    const int total = prefs.intValue(kTotalKey);
    prefs.remove(kNoteKey);
    return Note{QStringLiteral("The last import was stopped"), stoppedImportText(broughtIn, total)};
}

void RunningImport::tellNote(platform::Preferences& prefs) {
    if (const std::optional<Note> note = takeNote(prefs))
        platform::Prompter::instance().inform(note->message, note->text);
}

}  // namespace corvane::app
