#pragma once
// The main window's left column: brand header, the four section rows and the footer (settings, feedback,
// customer display, save status). Keeps no state: the window tells it what to show and hears its clicks.
// Main thread; owned by ContentView.

#include "ui/section/AppSection.h"
#include "ui/section/SettingsTab.h"
#include "model/Date.h"

#include <QWidget>

#include <map>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

using ui::AppSection;
using ui::SettingsTab;

class CustomerDisplayMenu;
class FooterIconButton;
class SyncStatusButton;
class SectionRow;

/// "Not saved" / "Saved: 14:05" and its help text; "Save failed" while the working files could not be written
/// (`workingFilesFailure`, the failure's words), which the help text gives.
struct SaveStatus {
    QString text;
    QString help;
    bool failed = false;
};
SaveStatus saveStatusText(const std::optional<Date>& lastSavedAt,
                          const std::optional<QString>& workingFilesFailure = std::nullopt);

class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    explicit Sidebar(store::FolioDocument& store, QWidget* parent = nullptr);

    /// Highlights `selection` (no row while the settings page shows) and lights the gear.
    void showState(AppSection selection, bool showingSettings, SettingsTab tab);

    SectionRow* row(AppSection section) const { return m_rows.at(section); }
    FooterIconButton* settingsButton() const { return m_settings; }
    FooterIconButton* feedbackButton() const { return m_feedback; }
    SyncStatusButton* syncButton() const { return m_syncButton; }
    CustomerDisplayMenu* displayMenu() const { return m_displayMenu; }
    QLabel* saveStatusLabel() const { return m_saveStatus; }
    /// Puts the update badge above the footer's divider (the sidebar owns it from then on).
    void setUpdateBadge(QWidget* badge);

Q_SIGNALS:
    void sectionChosen(AppSection section);
    void settingsRequested();
    void feedbackRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void refreshSaveStatus();

    store::FolioDocument& m_store;
    std::map<AppSection, SectionRow*> m_rows;
    FooterIconButton* m_settings = nullptr;
    FooterIconButton* m_feedback = nullptr;
    SyncStatusButton* m_syncButton = nullptr;
    CustomerDisplayMenu* m_displayMenu = nullptr;
    QLabel* m_saveStatus = nullptr;
    QVBoxLayout* m_footer = nullptr;
};

}  // namespace corvane::app
