/*
 * Sets up a complete Show page around a real document, with the audio, clock, images, prompter and
 * file chooser supplied by the fixture, and offers helpers to make photos, import them and show
 * the page. The context refers to parts of the document and the view is built on the context, so
 * they are created in that order and taken down in reverse. Tests usually write JPEGs, import them
 * and wait, then act on the screen and read the running order.
 */
#include "ShowFixture.h"

#include "PlanFixtures.h"

#include "platform/Preferences.h"
#include "show/screen/ShowScreen.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "ui/section/MenuCommands.h"
#include "store/FolioDocument.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {

void ShowTest::SetUp() {
    DisplayTest::SetUp();
    // Has to come before the document is created, so that it finds the starter content marked as
    // seeded. A test that wants that content sets firstRun in its constructor, ahead of SetUp.
    if (!firstRun) platform::Preferences::standard().setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    m_store = std::make_unique<store::FolioDocument>();
    commands.declare({ui::commands::importImages, QStringLiteral("Import Images\u2026"), {}});
    commands.setSignedIn(true);
    commands.setActiveSection(ui::AppSection::show);
    m_context = std::make_unique<ui::SectionContext>(
        ui::SectionContext{ui::AppSection::show, *m_store, m_store->photoLibrary(), m_store->orderBook(),
                           m_store->catalogue(), m_store->preferences(), m_store->audioDuration(), images, prompter,
                           files, &platform::ScreenDirectory::screens, commands, shell});
    auto controller = std::make_unique<show::SlideshowController>(
        show::SlideshowController::Services{audio, clock, slideImages, platform::Preferences::standard(),
                                            [](const QString&) { return 0.0; }, scriptedRandom({})});
    m_view = std::make_unique<show::ShowView>(*m_context, std::move(controller));
}

void ShowTest::TearDown() {
    m_view.reset();
    settle();
    // The document can be missing if SetUp stopped early. Imports are cancelled and image loads
    // waited for while the document and context still exist, so no work in progress outlives them.
    if (m_store) m_store->photoLibrary().cancelImports();
    images.waitForLoads();
    m_context.reset();
    m_store.reset();
    DisplayTest::TearDown();
}

show::ShowScreen& ShowTest::screen() { return m_view->screen(); }

void ShowTest::showPage() {
    m_view->setScreen(mainScreen().screen);
    m_view->resize(1000, 700);
    m_view->show();
    m_view->activateWindow();
    // A failed ASSERT leaves this helper alone, not the test that called it, which goes on unless
    // it checks for the failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
}

void ShowTest::writeJpeg(const QString& path, const QColor& colour, QSize size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG")) << path.toStdString();
}

QString ShowTest::jpegFolder(const QString& name, int count) {
    const QString folder = root() + QLatin1Char('/') + name;
    // Numbers are padded to two digits, so 7 gives photo-07.jpg and names sort in order up to 99.
    // The hue moves by 37 degrees a photo and wraps at 360: photo 10 gets 370 - 360 = 10.
    for (int i = 0; i < count; ++i)
        writeJpeg(folder + QStringLiteral("/photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                  QColor::fromHsv((i * 37) % 360, 160, 200));
    return folder;
}

void ShowTest::importAndWait(const QStringList& paths) {
    m_store->photoLibrary().importPhotos(paths);
    waitForImport();
}

void ShowTest::waitForImport() {
    ASSERT_TRUE(waitUntil([this] { return !m_store->photoLibrary().isImportRunning(); }));
    // Delivers what the import may still have queued when its running flag went off, so callers
    // see its results.
    QCoreApplication::processEvents();
}

std::vector<QUuid> ShowTest::runningOrder() {
    std::vector<QUuid> ids;
    for (const ImageItem& photo : m_store->photoLibrary().shuffledItems()) ids.push_back(photo.id);
    return ids;
}

}  // namespace corvane::test
