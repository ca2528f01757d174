#pragma once
// Quitting, once the quit prompt has let it: the end of the working session, done while the window is
// still up so that a running save can be waited for in view; and how the application's end is wired to the
// main window, the session's stop signals and the crash sentinel. Main thread.

namespace corvane::store {
class FolioDocument;
}
namespace corvane::platform {
class SessionSignals;
}
namespace corvane::services {
class CrashSentinel;
}

namespace corvane::app {

class FolioCommands;
class MainWindow;
class SingleInstance;

/// Ends the session: later launches stop handing over (they wait for this process to end instead of
/// starting beside it), running imports stop, the working files are brought up to date (a pending save
/// written, and a save that failed tried once more), the immediate backup is started, and every Folio write
/// still running (an explicit save, an autosave, a backup) is waited for, with a sheet over the window while
/// that lasts. Nothing the store was asked to write is lost unless the disk still refuses it, which the quit
/// prompt has asked about (a stop the session asks for cannot ask).
void finishSession(store::FolioDocument& store, SingleInstance& instance);

/// Wires the application's end, once, before its event loop runs: a stop the session asks for (`signals`)
/// closes `window` as quitting does but without the quit prompt, then ends the event loop whatever dialog is
/// up; when the event loop ends, by either way, the session is finished (`folio`) and `sentinel` records the
/// clean end, so the next launch reports no unclean shutdown. Everything named must outlive the event loop.
void wireApplicationEnd(MainWindow& window, FolioCommands& folio, services::CrashSentinel& sentinel,
                        platform::SessionSignals& signals);

}  // namespace corvane::app
