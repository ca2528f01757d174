#pragma once
// The studio's settings page, shown in the main window's detail area in place of the section screens: the title, a
// tab control over the five tabs, and a scrolling column of the chosen tab's collapsible sections. The sections
// edit the settings, frames, layouts and library files through the studio catalogue; the page saves nothing itself:
// while it is on screen every change of the settings schedules the open Folio's debounced save, and leaving it runs
// a pending save at once. It keeps what its sections share and what must outlive their content: the open or closed
// state of each section (in the preferences, shared by every page), the tab, and, through its base (SettingsPage),
// the legal sheet and the page objects. The shell makes a new page for each new (tab, anchor) it opens. Main
// thread; owned by the shell's detail area.

#include "model/AppSettings.h"
#include "settings/SectionFlags.h"
#include "settings/SettingsSections.h"
#include "settings/kit/SettingsPage.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::settings {

class SectionCard;

class SettingsView : public SettingsPage {
    Q_OBJECT
public:
    /// The page opened on `tab`; once it is first shown it opens the section that `scrollTo` names and
    /// scrolls it to the top. `context`'s objects must outlive the page. `sections` is the table the page
    /// shows (the application's own unless a test gives one).
    SettingsView(SettingsPageContext context, SettingsTab tab, std::optional<QString> scrollTo,
                 std::vector<SettingsSection> sections = settingsSections(), QWidget* parent = nullptr);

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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    /// Runs `change` (sections opening or closing) and scrolls so that `anchor` stays where it was in the
    /// visible area. Where the page's sections end too soon above or below for that, the page makes the room it
    /// needs there, empty, for as long as the pointer stays on `anchor`: it gives the room back as the person
    /// scrolls (see releaseRoom), and all of it when the pointer leaves `anchor` or a scroll pushes against the
    /// room (see dropRoom).
    void keepInPlace(QWidget* anchor, const std::function<void()>& change);
    /// Sets the empty room above and below the sections.
    void setRoom(int above, int below);
    /// Gives back what the person has scrolled past of the room above (the sections stay where they are on
    /// screen) and the room below the view that the place scrolled to no longer needs. The room above is
    /// kept scrollable: below the sections stays as much room as that takes.
    void releaseRoom();
    /// Gives back all the room: what the view has scrolled past of it goes without moving anything on screen,
    /// the rest takes the sections back to where the page's ends put them.
    void dropRoom();
    /// The page's range changed, the bar's value not yet bounded to it: a page that got shorter under the view
    /// (content that shrank, or went and came back, near the page's end) makes the empty room below its sections
    /// that holds the view where it stands. The room goes as releaseRoom and dropRoom say.
    void holdView();
    /// A scroll asked of the page's bar (wheel, keys, arrows, a drag): when it cannot move the page because the
    /// room made stands in its way (upwards at the top, downwards at the end), the room goes.
    void followScrollAction();
    /// The height of the sections with the page's own margins, without any room made.
    int sectionsHeight() const;
    /// Lays the column out now and fits the scroll area's range to it.
    void settleLayout();
    void followFlag(const QString& preferenceKey);
    void followSettings();
    void refreshCounts();
    /// The leave hook: sections leave the screen and a pending save is written now.
    void leave();

    std::vector<SettingsSection> m_sections;
    SectionFlags m_flags;
    SettingsTab m_tab;
    std::optional<QString> m_scrollTo;
    /// The settings as last seen, to tell a real change from a repeated assignment.
    AppSettings m_seenSettings;

    ui::SegmentedControl* m_tabControl = nullptr;
    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_canvasLayout = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<SectionCard*> m_cards;
    std::vector<QWidget*> m_spacers;
    QPropertyAnimation* m_scrollAnimation = nullptr;

    /// The empty room made above and below the sections, in pixels.
    int m_roomAbove = 0;
    int m_roomBelow = 0;
    /// The header the room was made for, while there is room: the pointer found anywhere else gives the room back.
    QPointer<QWidget> m_roomAnchor;
    /// True while the page itself scrolls and fits the room: the scroll it makes gives back nothing.
    bool m_fittingRoom = false;
    bool m_appeared = false;
    bool m_onScreen = false;
};

}  // namespace corvane::settings
