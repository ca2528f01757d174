#include "app/shell/SessionEnd.h"

#include "app/shell/SingleInstance.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/JobSheet.h"

namespace corvane::app {

void finishSession(store::FolioDocument& store, SingleInstance& instance) {
    instance.stopTakingHandOffs();
    store.photoLibrary().cancelImports();
    store.flushPendingSave();
    store.startBackup();
    ui::waitForJobs(QStringLiteral("Finishing the Folio…"), store.pendingFolioJobs());
}

}  // namespace corvane::app
