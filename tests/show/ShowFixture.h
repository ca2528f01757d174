#pragma once
// The Show screen on the customer-display tests' two screens: a store on a private data folder, the section's
// context with a scripted prompter and file chooser, a recording shell, and the page with a slideshow
// controller on the test's clock, audio and pictures.

#include "../display/DisplayFixture.h"
#include "FakeAudio.h"
#include "FakeSlideImages.h"

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "slideshow/ShowClock.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/SectionContext.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace corvane::store {
class FolioDocument;
}
namespace corvane::show {
class ShowView;
class ShowScreen;
}  // namespace corvane::show

namespace corvane::test {

/// Records what a section asked of the main window.
class RecordingShell : public ui::ShellRequests {
public:
    void selectSection(ui::AppSection section) override { selected.append(section); }
    void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
    void showCart() override {}
    void showWelcome() override {}
    void showShortcuts() override {}
    void showHelp() override {}
    void openCrop(const ImageItem&) override {}
    void showNotice(const QString&) override {}
    QList<ui::AppSection> selected;
};

class ShowTest : public DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    store::FolioDocument& store() { return *m_store; }
    show::ShowView& view() { return *m_view; }
    show::ShowScreen& screen();
    /// The page shown in a window on the main screen, 1000 × 700.
    void showPage();

    /// Writes a small JPEG at `path` (parents made).
    static void writeJpeg(const QString& path, const QColor& colour = Qt::darkCyan, QSize size = {96, 64});
    /// `count` JPEGs "photo-NN.jpg" in a new folder `name` of the test's folder; the folder's path.
    QString jpegFolder(const QString& name, int count);
    /// Imports `paths` and waits until the import has ended.
    void importAndWait(const QStringList& paths);
    /// Waits until no import runs (at most 20 s).
    void waitForImport();
    /// The ids of the running order.
    std::vector<QUuid> runningOrder();

    /// Set before SetUp: the store starts as on a new installation and seeds its starter content (else it
    /// starts without).
    bool firstRun = false;

    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser files;
    RecordingShell shell;
    ui::CommandRegistry commands;
    ImageCache images;
    slideshow::ManualShowClock clock;
    FakeAudioBackend audio;
    FakeSlideImages slideImages{clock};

private:
    std::unique_ptr<store::FolioDocument> m_store;
    std::unique_ptr<ui::SectionContext> m_context;
    std::unique_ptr<show::ShowView> m_view;
};

}  // namespace corvane::test
