#include "app/shell/SessionEnd.h"

#include "app/shell/FolioCommands.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SingleInstance.h"
#include "platform/SessionSignals.h"
#include "services/CrashSentinel.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/JobSheet.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

namespace corvane::app {

void finishSession(store::FolioDocument& store, SingleInstance& instance) {
    instance.stopTakingHandOffs();
    store.photoLibrary().cancelImports();
    store.flushPendingSave();
    store.startBackup();
    ui::waitForJobs(QStringLiteral("Finishing the Folio…"), store.pendingFolioJobs());
}

void wireApplicationEnd(MainWindow& window, FolioCommands& folio, services::CrashSentinel& sentinel,
                        platform::SessionSignals& signals) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &window, [&folio, &sentinel] {
        folio.finishSession();
        sentinel.endSession();
    });
    // Only the first request counts: a later one arrives while the first is still finishing the session.
    auto stopping = std::make_shared<bool>(false);
    const auto stop = [&window, stopping] {
        if (std::exchange(*stopping, true)) return;
        // The session is finished before the event loop is told to end: once it is, no wait (for a save still
        // being written) could run any more. Ending every loop also answers a dialog that was up, whatever it
        // asked, so nothing hangs on a question nobody is there to answer.
        window.closeForSessionEnd();
        QCoreApplication::exit(0);
    };
    QObject::connect(&signals, &platform::SessionSignals::stopRequested, &window, stop);
    // A request taken before this wiring (while the application was being built) is answered once the loop runs.
    if (signals.firstRequest() != 0) QMetaObject::invokeMethod(&window, stop, Qt::QueuedConnection);
}

}  // namespace corvane::app
