#pragma once
// The keyboard-shortcuts sheet: a read-only reference of the shortcuts the command registry places on
// it, in cards by where they apply, and a Tags card listing the studio's tag keys (redrawn when the
// settings change), with a link to the settings section where those keys are edited. It binds none of the
// keys it lists. Built each time the main window shows it; main thread.

#include <QWidget>

#include <functional>

class QGridLayout;

namespace corvane::store {
class FolioDocument;
}
namespace corvane::ui {
class Button;
class Card;
class CommandRegistry;
class ShellRequests;
}  // namespace corvane::ui

namespace corvane::app {

class KeyboardShortcutsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{720, 620};

    /// `onClose` closes the sheet; `store`, `commands` and `shell` must outlive the view.
    KeyboardShortcutsView(store::FolioDocument& store, const ui::CommandRegistry& commands, ui::ShellRequests& shell,
                          std::function<void()> onClose, QWidget* parent = nullptr);

    ui::Button* doneButton() const { return m_done; }
    ui::Button* changeTagKeysButton() const { return m_changeTagKeys; }
    /// The Tags card (its content follows the settings).
    QWidget* tagsCard() const;

private:
    void rebuildTagsCard();

    store::FolioDocument& m_store;
    std::function<void()> m_onClose;
    ui::Button* m_done = nullptr;
    ui::Button* m_changeTagKeys = nullptr;
    ui::Card* m_tagsCard = nullptr;
    QWidget* m_tagRows = nullptr;
};

}  // namespace corvane::app
