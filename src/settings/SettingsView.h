#pragma once
// The studio's settings page, shown in the main window's detail area in place of the section screens: the title, a
// tab control over the five tabs, and a scrolling column of the chosen tab's collapsible sections. The sections
// edit the settings, frames, layouts and library files through the studio catalogue; the page saves nothing itself:
// while it is on screen every change of the settings schedules the open Folio's debounced save, and leaving it runs
// a pending save at once. It keeps what its sections share and what must outlive their content: the open or closed
// state of each section (in the preferences, shared by every page), the tab, the legal sheet and its page objects.
// The shell makes a new page for each new (tab, anchor) it opens. Main thread; owned by the shell's detail area.

#include "model/AppSettings.h"
#include "settings/SectionFlags.h"
#include "settings/SettingsPageContext.h"
#include "settings/SettingsSections.h"
#include "ui/account/LegalDoc.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {
class SegmentedControl;
class Sheet;
}  // namespace corvane::ui

namespace corvane::settings {

class SectionCard;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    /// The page opened on `tab`; once it is first shown it opens the section that `scrollTo` names and
    /// scrolls it to the top. `context`'s objects must outlive the page. `sections` is the table the page
    /// shows (the application's own unless a test gives one).
    SettingsView(SettingsPageContext context, SettingsTab tab, std::optional<QString> scrollTo,
                 std::vector<SettingsSection> sections = settingsSections(), QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsTab tab() const { return m_tab; }
    /// What choosing a tab does: the old tab's sections leave the screen, the new tab's are shown from the
    /// top, and the tab rule runs (the Rooms tab opens its section).
    void setTab(SettingsTab tab);
    const std::optional<QString>& scrollTo() const { return m_scrollTo; }

    SectionFlags& flags() { return m_flags; }
    /// The cards of the tab shown, in order.
    const std::vector<SectionCard*>& cards() const { return m_cards; }
    /// The card of the section `key` on the tab shown; null when that tab does not show it.
    SectionCard* card(const QString& key) const;
    ui::SegmentedControl* tabControl() const { return m_tabControl; }
    QScrollArea* scrollArea() const { return m_scroll; }
    /// The context the page gives its sections' content.
    SettingsPageContext& context() { return m_context; }

    /// The page's confirmation before overwriting or deleting data: an alert with `title`, `message` and
    /// the buttons "Continue" and "Cancel"; true only for "Continue". Blocks until answered.
    bool confirmContinue(const QString& title, const QString& message);
    /// Shows `doc` in the legal-text sheet over the page (another document replaces it).
    void showLegal(ui::LegalDoc doc);
    const std::optional<ui::LegalDoc>& showingLegal() const { return m_showingLegal; }
    ui::Sheet* legalSheet() const;

    /// The page's own object of type `T`, made on first use as `new T(*this)` and kept, the same one,
    /// until the page goes (the page owns it: T must be a QObject). For state that sections share or that
    /// must outlive a section's content, which goes whenever its section closes: the customer-screen
    /// calibration with its presentation is one. Work that must end when the section leaves the screen
    /// (while collapsing it must not end it) listens to `sectionsLeaving()`.
    template <class T>
    T& pageObject() {
        QObject*& slot = m_pageObjects[std::type_index(typeid(T))];
        if (!slot) {
            slot = new T(*this);
            slot->setParent(this);
        }
        return static_cast<T&>(*slot);
    }

Q_SIGNALS:
    /// The sections shown so far leave the screen: another tab was chosen, or the page is left.
    void sectionsLeaving();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    /// Replaces the cards by those of the current tab, each open or closed as its flag says.
    void buildTabSections();
    /// The first appearance: the tab rule, then the requested section opened and, a moment later (once it
    /// is laid out), scrolled to the top.
    void applyScrollRequest();
    /// Scrolls, animated, so that the section carrying `anchor` comes to the top; nothing when the tab
    /// shown has no such section.
    void scrollToSection(const QString& anchor);
    void followFlag(const QString& preferenceKey);
    void followSettings();
    void refreshCounts();
    /// The leave hook: sections leave the screen and a pending save is written now.
    void leave();

    SettingsPageContext m_context;
    std::vector<SettingsSection> m_sections;
    SectionFlags m_flags;
    SettingsTab m_tab;
    std::optional<QString> m_scrollTo;
    /// The settings as last seen, to tell a real change from a repeated assignment.
    AppSettings m_seenSettings;

    ui::SegmentedControl* m_tabControl = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<SectionCard*> m_cards;
    std::vector<QWidget*> m_spacers;
    QPropertyAnimation* m_scrollAnimation = nullptr;

    std::optional<ui::LegalDoc> m_showingLegal;
    QPointer<ui::Sheet> m_legalSheet;
    std::unordered_map<std::type_index, QObject*> m_pageObjects;
    bool m_appeared = false;
    bool m_onScreen = false;
};

}  // namespace corvane::settings
