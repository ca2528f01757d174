#pragma once
// A FolioDocument in a private data folder for the shell's tests, with a scripted prompter and file chooser
// and a sign-in gate that starts open (somebody signed in).

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/FolioCommands.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SignInGate.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/TestEnvironment.h"

#include <QStringList>

#include <memory>

namespace corvane::test {

class ShellTest : public IsolatedTest {
protected:
    void SetUp() override;
    void TearDown() override;

    store::FolioDocument& store() { return *m_store; }
    platform::Preferences& prefs() { return *m_prefs; }
    /// A photo in the Folio and the Folio marked as changed.
    void addUnsavedPhoto();
    /// Ends the store and starts a new one over the same data folder and preferences, as a relaunch does
    /// (nothing may still refer to the old one).
    void restartStore();

    /// Folio operations that record their calls and answer `opsSucceed` (a failure's reason: `opsFailure`).
    app::FolioFileOps recordingOps();
    /// A main window over the test's store with `folio`'s procedures and the pages of `sections`, `size` when
    /// given, shown and active: keys typed into it reach its shortcuts.
    std::unique_ptr<app::MainWindow> showMainWindow(app::FolioCommands& folio,
                                                    const app::SectionFactories& sections = {}, QSize size = {});

    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser chooser;
    app::SignInGate gate;
    QStringList opsCalled;  ///< "save:<path>", "open:<path>", "new", "import:<paths>"
    bool opsSucceed = true;
    QString opsFailure;

private:
    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::FolioDocument> m_store;
};

/// A shown main window over the test's store, with recording Folio operations.
class WindowTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Replaces the window by a new one with `actions`.
    void openWindow(const app::AppMenuActions& actions = {});
    app::ContentView& view() { return *window->contentView(); }

    std::unique_ptr<app::FolioCommands> folio;
    std::unique_ptr<app::MainWindow> window;
};

}  // namespace corvane::test
