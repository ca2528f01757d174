#pragma once
// The Buy customer-display tests: the two screens of the customer-display tests, a store in the test's
// private data folder with photos whose display copies are small picture files, the Designs pane, a fresh
// Buy screen state, what the main window hands a section, and the Buy screen's display objects with stand-in
// drawings of the designs (a flat colour per category, so that the screens show which one is up).

#include "DisplayFixture.h"

#include "buy/display/BuyDisplay.h"
#include "buy/state/BuyState.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "support/ManualClock.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionContext.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <vector>

namespace corvane::display {
class CustomerWindow;
}

namespace corvane::test {

class BuyDisplayTest : public DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The colour the stand-in drawing of the framed and flat designs fills with.
    static QColor designColour() { return QColor(200, 60, 40); }
    /// Replaces the Folio's photos with `count` yes photos with small picture files; their ids in order.
    std::vector<QUuid> setPhotos(int count);
    /// Adds a calibrated room (a 2000 × 1000 photo at `pixelsPerInch`, calibration line at `lineMidY`).
    RoomScene addRoom(const QString& name, double pixelsPerInch, std::optional<double> lineMidY = std::nullopt);
    /// Appends a saved design of `size` inches, its picture filled with `colour`.
    SavedDesign addDesign(const QString& title, QSizeF size, const QColor& colour, double price = 0);
    /// Puts the first photo into the single frame, so the design shows content.
    void fillSingle(const QUuid& photo);
    void setMode(const QString& mode) { state->setCustomerDisplayModeRaw(mode); }

    /// The presentation window on the customer screen, else null.
    display::CustomerWindow* presentation() const;
    /// The content of the presentation's watermark layer (the view the Buy screen chose), else null.
    QWidget* shown() const;
    /// The customer screen's picture as it shows now (presentation or comparison mirror); null when nothing.
    QImage customerPicture() const;
    /// Saves the photographer's window and the customer screen as "buy-<name>-main.png" and
    /// "buy-<name>-customer.png" in $CORVANE_GALLERY_DIR (else the temporary folder).
    void snapshot(const QString& name);

    /// What the main window hands the Buy section.
    const ui::SectionContext* context() const { return m_context.get(); }

    std::unique_ptr<platform::Preferences> prefs;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<buy::BuyCompareSession> designsPane;
    std::unique_ptr<buy::BuyState> state;
    std::unique_ptr<buy::BuyDisplay> display;
    ImageCache images{50, 64 << 20};
    ManualClock clock;
    /// How many times the stand-in design drawing ran.
    int designDrawings = 0;

private:
    platform::ScriptedPrompter m_prompter;
    platform::ScriptedFileChooser m_files;
    ui::CommandRegistry m_commands;
    ui::NoShellRequests m_shell;
    std::unique_ptr<ui::SectionContext> m_context;
};

}  // namespace corvane::test
