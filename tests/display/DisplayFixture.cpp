/*
 * Gives the display tests two screens they can unplug, move and plug back without touching the
 * real ones. SetUp replaces the application's screen list and screen watcher with its own, then
 * shows a focused main window. The helpers change the list first and announce afterwards, so code
 * that reacts to the announcement already reads the new list. TearDown has to undo both
 * replacements, as they refer to this fixture.
 */
#include "DisplayFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::test {

void DisplayTest::SetUp() {
    IsolatedTest::SetUp();
    const auto real = platform::ScreenDirectory::screens();
    ASSERT_EQ(real.size(), 2u) << "the display tests run on the two-screen offscreen platform";
    // Listed in the system's order, main screen first (the platform may call either one primary).
    for (const auto& entry : real) (entry.name == QStringLiteral("Main") ? m_main : m_customer) = entry;
    ASSERT_EQ(m_customer.name, QStringLiteral("Customer"));
    m_attached = {m_main, m_customer};
    // Reads m_attached on every call, so a later attach() takes effect without setting the
    // provider again.
    platform::ScreenDirectory::setProviderForTesting([this] { return m_attached; });
    platform::ScreenWatcher::setInstanceForTesting(&watcher);

    m_mainWindow = std::make_unique<QWidget>();
    m_mainWindow->setWindowTitle(QStringLiteral("Photographer"));
    auto* layout = new QVBoxLayout(m_mainWindow.get());
    m_field = new QLineEdit;
    layout->addWidget(m_field);
    m_mainWindow->setScreen(m_main.screen);
    m_mainWindow->setGeometry(100, 100, 800, 600);
    m_mainWindow->show();
    m_mainWindow->activateWindow();
    // Later checks compare the focus window with this one, so it must be active before a customer
    // window appears.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_mainWindow.get()));
    m_field->setFocus();
}

void DisplayTest::closeMainWindow() {
    m_mainWindow.reset();
    settle();
}

void DisplayTest::TearDown() {
    closeMainWindow();
    platform::ScreenWatcher::setInstanceForTesting(nullptr);
    platform::ScreenDirectory::setProviderForTesting({});
    IsolatedTest::TearDown();
}

void DisplayTest::attach(std::vector<platform::ScreenEntry> screens) { m_attached = std::move(screens); }

void DisplayTest::unplugCustomer() {
    attach({m_main});
    watcher.announceRemoval(m_customer.screen);
}

void DisplayTest::rearrangeCustomer() {
    // Changes a copy, so m_customer keeps the original geometry for plugCustomerBack(). The
    // QScreen pointer stays the same, which marks it as the same screen.
    platform::ScreenEntry moved = m_customer;
    moved.geometry = QRect(-1280, 200, 1280, 720);
    attach({m_main, moved});
    watcher.announceChange();
}

void DisplayTest::plugCustomerBack() {
    attach({m_main, m_customer});
    watcher.announceChange();
}

// Deferred deletions are sent explicitly because processEvents() alone does not reliably run them.
void DisplayTest::settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace corvane::test
