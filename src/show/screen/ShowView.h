#pragma once
// The Show section's page: the top row (Display picker, import progress, client card, Play or Stop), then the
// empty state while the Folio has no photos, the running order (header row with the settings popover, and the
// grid) while it has some, or the now-playing panel while a slideshow runs; the onboarding sheet after the
// first import of an unnamed client. The whole page takes dropped files and folders for import. Its
// logic is the ShowScreen it owns, with the slideshow controller kept for the page's life. Made once by the
// main window from the section's context; main thread.

#include "platform/KeyMonitor.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QStackedWidget;

namespace corvane::ui {
class Button;
class DropOverlay;
struct SectionContext;
}  // namespace corvane::ui

namespace corvane::show {

class ClientCard;
class ImportProgressRow;
class IngestOnboardingSheet;
class NowPlayingPanel;
class RunningOrderGrid;
class RunningOrderHeader;
class ShowEmptyState;
class ShowScreen;
class SlideshowController;

class ShowView : public QWidget {
    Q_OBJECT
public:
    /// A page on `context` (which must outlive it) running its shows with `slideshow`; none: a controller
    /// on the application's clock, audio and image cache.
    explicit ShowView(const ui::SectionContext& context, std::unique_ptr<SlideshowController> slideshow = {},
                      QWidget* parent = nullptr);
    ~ShowView() override;

    ShowScreen& screen() const { return *m_screen; }
    SlideshowController& slideshow() const { return *m_slideshow; }
    RunningOrderGrid& grid() const { return *m_grid; }
    ImportProgressRow& importRow() const { return *m_importRow; }
    ui::Button& playButton() const { return *m_play; }
    QComboBox& displayPicker() const { return *m_displayPicker; }
    /// The content area's page now shown: the empty state, the running order or the now-playing area.
    QWidget* currentContent() const;
    QWidget* emptyStatePage() const;
    QWidget* runningOrderPage() const { return m_runningOrderPage; }
    QWidget* nowPlayingPage() const;
    RunningOrderHeader& header() const { return *m_header; }
    ClientCard& clientCard() const { return *m_clientCard; }
    /// The onboarding sheet while it is open; null otherwise.
    IngestOnboardingSheet* onboardingSheet() const;
    bool isDropTargeted() const { return m_dropTargeted; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildTopRow();
    QWidget* buildRunningOrderPage();
    void refreshDisplayPicker();
    void refreshPlay();
    void refreshContent();
    void setDropTargeted(bool targeted);
    void presentIngestOnboarding();
    bool handleKeyPress(const QKeyEvent& press);

    const ui::SectionContext& m_context;
    std::unique_ptr<SlideshowController> m_slideshow;
    std::unique_ptr<ShowScreen> m_screen;
    platform::KeyMonitor::Token m_keys;

    QComboBox* m_displayPicker = nullptr;
    ImportProgressRow* m_importRow = nullptr;
    ClientCard* m_clientCard = nullptr;
    ui::Button* m_play = nullptr;
    QStackedWidget* m_content = nullptr;
    ShowEmptyState* m_emptyState = nullptr;
    QWidget* m_runningOrderPage = nullptr;
    RunningOrderHeader* m_header = nullptr;
    RunningOrderGrid* m_grid = nullptr;
    NowPlayingPanel* m_nowPlaying = nullptr;
    QPointer<IngestOnboardingSheet> m_onboarding;
    ui::DropOverlay* m_dropOverlay = nullptr;
    bool m_dropTargeted = false;
};

}  // namespace corvane::show
