#pragma once
// Quitting, once the quit prompt has let it: the end of the working session, done while the window is
// still up so that a running save can be waited for in view. Main thread.

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

class SingleInstance;

/// Ends the session: later launches stop handing over (they wait for this process to end instead of
/// starting beside it), running imports stop, the pending save of the working files is written, the
/// immediate backup is started, and every Folio write still running (an explicit save, an autosave, a
/// backup) is waited for, with a sheet over the window while that lasts. Nothing the store was asked to
/// write is lost.
void finishSession(store::FolioDocument& store, SingleInstance& instance);

}  // namespace corvane::app
