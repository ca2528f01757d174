#include "ShellFixture.h"
#include "support/QuietStoreHooks.h"

#include <QApplication>
#include <QTest>

namespace corvane::test {

void ShellTest::SetUp() {
    IsolatedTest::SetUp();
    m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/shell-prefs.ini"));
    m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    m_store = std::make_unique<store::FolioDocument>(quietStoreHooks(*m_prefs));
    gate.setSignedIn(true);
}

void ShellTest::TearDown() {
    m_store.reset();
    m_prefs.reset();
    IsolatedTest::TearDown();
}

void ShellTest::restartStore() {
    // Dropped before its successor is built; assignment alone would construct the new store while
    // the old one still lived. References to the old store, such as a window's, must be gone by
    // now.
    m_store.reset();
    m_store = std::make_unique<store::FolioDocument>(quietStoreHooks(*m_prefs));
}

void ShellTest::addUnsavedPhoto() {
    ImageItem item;
    item.filename = QStringLiteral("a.jpg");
    m_store->photoLibrary().setItems({item});
    m_store->setFolioDirty(true);
}

app::FolioFileOps ShellTest::recordingOps() {
    app::FolioFileOps ops;
    // Reads `opsSucceed` and `opsFailure` at each call, so a test can change the outcome after the
    // commands are built.
    const auto answer = [this]() -> store::FolioFileResult {
        if (opsSucceed) return {};
        return std::unexpected(store::FolioFileError{false, opsFailure});
    };
    ops.saveFolioTo = [this, answer](const QString& path) {
        opsCalled.append(QStringLiteral("save:") + path);
        // A successful save also updates the store's file and dirty flag; a failed one leaves both
        // as they were.
        if (opsSucceed) {
            m_store->setCurrentFolioURL(path);
            m_store->setFolioDirty(false);
        }
        return answer();
    };
    ops.openFolioPackage = [this, answer](const QString& path) {
        opsCalled.append(QStringLiteral("open:") + path);
        return answer();
    };
    ops.newFolio = [this] { opsCalled.append(QStringLiteral("new")); };
    ops.importPhotos = [this](const QStringList& paths) {
        opsCalled.append(QStringLiteral("import:") + paths.join(QLatin1Char(',')));
    };
    return ops;
}

std::unique_ptr<app::MainWindow> ShellTest::showMainWindow(app::FolioCommands& folio,
                                                           const app::SectionFactories& sections, QSize size) {
    auto window = std::make_unique<app::MainWindow>(*m_store, folio, app::AppMenuActions{}, sections);
    // A default `QSize` is invalid (-1 by -1) and keeps the window's own size.
    if (size.isValid()) window->resize(size);
    window->show();
    window->activateWindow();
    // Key events and shortcuts need an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

void WindowTest::SetUp() {
    ShellTest::SetUp();
    folio = std::make_unique<app::FolioCommands>(recordingOps(), gate);
    openWindow();
}

void WindowTest::TearDown() {
    window.reset();
    folio.reset();
    ShellTest::TearDown();
}

void WindowTest::openWindow(const app::AppMenuActions& actions) {
    window = std::make_unique<app::MainWindow>(store(), *folio, actions);
    window->show();
    // Runs pending events once, without waiting for activation as `showMainWindow` does.
    QApplication::processEvents();
}

}  // namespace corvane::test
