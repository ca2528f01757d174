#pragma once
// The content of the "Auto-Save and Backups" section of the Display & Presentation tab: how often the open
// Folio is re-saved (a field of the synchronised settings), how many order backups this computer keeps (the
// preference "vmv.backupKeep", never synchronised), a backup on demand and the way to the backups folder.
// The autosave timer, the backup writer and the pruning are the open Folio's. Built by the page each time the
// section opens; main thread.

#include <QString>
#include <QWidget>

namespace corvane::store {
class FolioActions;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Preferences;
}
namespace corvane::ui {
class Button;
class Stepper;
}  // namespace corvane::ui

namespace corvane::settings {

struct SettingsPageContext;
class SliderRow;

/// "Off" for exactly 0, otherwise "%.1f min".
QString autosaveText(double minutes);
/// The stepper's title: "Order backups kept on this computer: " and the number.
QString backupKeepTitle(int keep);
/// The kept count after a step of `direction` (+1 or -1) from `keep`: 1 to 10.
int steppedBackupKeep(int keep, int direction);

class BackupsSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` and `folio` (which writes the backup on demand) belong to the page and outlive the section.
    /// The backup count is kept in `preferences`.
    BackupsSection(store::StudioCatalogue& catalogue, store::FolioActions& folio, platform::Preferences& preferences,
                   QWidget* parent = nullptr);

    SliderRow* autosaveRow() const { return m_autosave; }
    ui::Stepper* keepStepper() const { return m_keep; }
    ui::Button* backUpButton() const { return m_backUp; }
    ui::Button* openFolderButton() const { return m_openFolder; }

    /// Opens the backups folder (made when missing) in the file manager.
    static void openBackupsFolder();

private:
    void showKeep();

    platform::Preferences& m_preferences;
    SliderRow* m_autosave;
    ui::Stepper* m_keep;
    ui::Button* m_backUp;
    ui::Button* m_openFolder;
};

/// The section's content as the page builds it.
QWidget* foliosSection(SettingsPageContext& context);

}  // namespace corvane::settings
