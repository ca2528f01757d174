// A header of the settings page clicked anywhere on the page stays under the pointer: on every tab, at the page's
// size in the window of 1280×800 and of 1000×680 (the smallest), whether the click opens the section (and
// closes the one above it) or closes it, with the page scrolled to its top, its middle or its end.
#include "SettingsPageContextFor.h"
#include "StoreFixture.h"
#include "settings/SettingsView.h"
#include "settings/catalogue/CatalogueTypePane.h"
#include "settings/kit/SectionCard.h"
#include "support/EventWaits.h"
#include "ui/section/NoShellRequests.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace corvane::test {
namespace {

using namespace corvane::settings;

class SectionHeaderPlaceTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_store = makeDocument();  // with the starter catalogue, so that its sections are long
    }
    void TearDown() override {
        m_store.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<store::FolioDocument> m_store;
    ui::NoShellRequests m_shell;
};

TEST_F(SectionHeaderPlaceTest, aClickedHeaderStaysUnderThePointer) {
    // The page's size in the main window (beside the sidebar, under the menu bar).
    const struct {
        const char* window;
        QSize page;
    } sizes[] = {{"1280x800", {1080, 780}}, {"1000x680", {800, 660}}};
    const std::vector<SettingsSection> table = settingsSections();
    int clicks = 0;
    for (const auto& size : sizes) {
        for (SettingsTab tab : ui::allSettingsTabs) {
            const std::vector<const SettingsSection*> shown = shownSections(table, tab);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                for (const bool aboveOpen : {true, false}) {
                    // The section above it open (it closes as this one opens), or this one open (it closes).
                    const SettingsSection* open = aboveOpen ? (i > 0 ? shown[i - 1] : nullptr) : shown[i];
                    const auto showPage = [&] {
                        SectionFlags(prefs(), table).collapseAll();
                        if (open) SectionFlags(prefs(), table).setExpanded(open->key, true);
                        auto page = std::make_unique<SettingsView>(settingsPageContextFor(*m_store, m_shell), tab,
                                                                   std::nullopt);
                        page->resize(size.page);
                        page->show();
                        QCoreApplication::processEvents();
                        return page;
                    };
                    // The page scrolled to its top, its middle and its end, where the header can be clicked there
                    // (once where the page cannot scroll).
                    std::unique_ptr<SettingsView> page = showPage();
                    const QScrollBar* bar = page->scrollArea()->verticalScrollBar();
                    const QRect header(
                        page->card(shown[i]->key)->header()->mapTo(page->scrollArea()->widget(), QPoint()),
                        page->card(shown[i]->key)->header()->size());
                    std::vector<int> scrolls;
                    for (const int scroll : {0, bar->maximum() / 2, bar->maximum()})
                        if (page->scrollArea()->viewport()->rect().contains(header.translated(0, -scroll)) &&
                            std::find(scrolls.begin(), scrolls.end(), scroll) == scrolls.end())
                            scrolls.push_back(scroll);
                    for (const int scroll : scrolls) {
                        SCOPED_TRACE(std::string(size.window) + " " + ui::settingsTabTitle(tab).toStdString() + ", " +
                                     shown[i]->title.toStdString() + (aboveOpen ? ", the one above open" : "") +
                                     ", scrolled to " + std::to_string(scroll));
                        if (!page) page = showPage();
                        page->scrollArea()->verticalScrollBar()->setValue(scroll);
                        SectionCard* card = page->card(shown[i]->key);
                        const QWidget* viewport = page->scrollArea()->viewport();
                        const int before = card->header()->mapTo(viewport, QPoint()).y();
                        const bool wasOpen = card->isExpanded();
                        QTest::mouseClick(card->header(), Qt::LeftButton);
                        QCoreApplication::processEvents();
                        ++clicks;
                        ASSERT_NE(card->isExpanded(), wasOpen);
                        EXPECT_EQ(card->header()->mapTo(viewport, QPoint()).y(), before);
                        page.reset();
                    }
                }
            }
        }
    }
    EXPECT_GT(clicks, 150);
}

TEST_F(SectionHeaderPlaceTest, addingAnAlbumTypeMovesNothingOnThePage) {
    // The new type's detail takes the place of the one shown: the page holds still where the person clicked,
    // in its middle and at its end (where the new detail, shorter, would pull the page's end up).
    const std::vector<SettingsSection> table = settingsSections();
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "at the page's end" : "in the page's middle");
        SectionFlags(prefs(), table).collapseAll();
        SectionFlags(prefs(), table).setExpanded("album", true);
        auto page = std::make_unique<SettingsView>(settingsPageContextFor(*m_store, m_shell), SettingsTab::products,
                                                   std::nullopt);
        page->resize(800, 660);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        auto* pane = qobject_cast<CatalogueTypePane*>(page->card("album")->content());
        ASSERT_NE(pane, nullptr);
        QWidget* add = pane->strip()->addChip();
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(atEnd ? bar->maximum() : add->mapTo(page->scrollArea()->widget(), QPoint()).y() - 100);
        const QWidget* viewport = page->scrollArea()->viewport();
        const int before = add->mapTo(viewport, QPoint()).y();
        const int types = int(m_store->catalogue().settings().albumTypes.size());
        QTest::mouseClick(add, Qt::LeftButton);
        runPostedEvents();
        ASSERT_EQ(int(m_store->catalogue().settings().albumTypes.size()), types + 1);
        EXPECT_EQ(add->mapTo(viewport, QPoint()).y(), before);
    }
}

}  // namespace
}  // namespace corvane::test
