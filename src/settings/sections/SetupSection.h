#pragma once
// The content of the "Set up on this computer" section of the General tab: the GNOME Files right-click menu
// ("Corvane" ▸ "New viewing from this folder"). It shows whether the extension is installed and whether Files
// runs, installs the extension on "Enable", then offers to restart Files so that it loads the menu; where Files
// is not the desktop's file manager it says so and offers nothing. Built by the page each time the section
// opens, so the outcome of "Enable" lasts while the section is open; main thread.

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace corvane::platform {
class FileManagerExtension;
class Prompter;
}  // namespace corvane::platform
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

struct SettingsPageContext;

/// The outcome texts of "Enable".
QString enableOutcomeText(bool ok);
/// The state line under the row: whether the extension is installed and whether Files runs.
QString extensionStateText(bool installed, bool running);

class SetupSection : public QWidget {
    Q_OBJECT
public:
    /// Asks `extension` about this computer (the section owns it) and `prompter` (the page's) its questions.
    SetupSection(std::unique_ptr<platform::FileManagerExtension> extension, platform::Prompter& prompter,
                 QWidget* parent = nullptr);
    ~SetupSection() override;

    /// Null where Files is not the file manager; then `otherFileManagerText` is shown instead of the row.
    ui::Button* enableButton() const { return m_enable; }
    QLabel* caption() const { return m_caption; }
    QLabel* stateLine() const { return m_state; }
    QLabel* otherFileManagerText() const { return m_otherFileManager; }
    /// The outcome of the last "Enable"; absent until it has been pressed.
    const std::optional<QString>& enableResult() const { return m_result; }

    /// What "Enable" does: installs, records the outcome, then asks to restart Files or shows the help. The
    /// install may wait for the administrator's password, so it runs off the main thread; the rest follows
    /// when it ends (the button is dimmed meanwhile).
    void enable();
    /// An "Enable" whose install has not ended yet.
    bool isEnabling() const { return m_enabling; }

private:
    void finishEnable(bool ok);
    void showState();

    // Shared with the install while it runs, which may outlive the section.
    std::shared_ptr<platform::FileManagerExtension> m_extension;
    platform::Prompter& m_prompter;
    std::optional<QString> m_result;
    bool m_enabling = false;
    ui::Button* m_enable = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_otherFileManager = nullptr;
};

/// The section's content as the page builds it.
QWidget* setupSection(SettingsPageContext& context);

}  // namespace corvane::settings
