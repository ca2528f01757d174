#include "app/shell/SessionEnd.h"

#include "app/shell/SingleInstance.h"
#include "store/ContentStore.h"
#include "ui/JobSheet.h"

namespace corvane::app {

void finishSession(store::ContentStore& store, SingleInstance& instance) {
    instance.stopTakingHandOffs();
    store.cancelImports();
    store.flushPendingSave();
    store.startBackup();
    ui::waitForJobs(QStringLiteral("Finishing the Folio…"), store.pendingFolioJobs());
}

}  // namespace corvane::app
