#pragma once
// The Make screen: the title with the selected tab's description and symbol, the tab pills, and the selected
// tab's cards, in one centred scrolling column; the "Make" alert its cards report through; and the save
// hook that saves settings edited here. Owns the slideshow exporter and the welcome-slide selection for its
// whole life, so an export goes on across tab switches. The main window's section page; main thread.

#include "make/MakeTab.h"
#include "make/VideoExportPanel.h"
#include "platform/Prompter.h"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class ToggleTransition;
}

namespace corvane::make {

class FilesTab;
class IconTile;
class SlideshowExporter;
class TabPill;

class MakeView : public QWidget {
    Q_OBJECT
public:
    /// Shows `tabs` (in this order; the first is selected at start) over the Folio's facets; `folio` saves
    /// the settings edited here and copies the Folio into an order folder. `prompter` shows the "Make" alert;
    /// `videoHooks.reveal` also shows a finished order folder.
    MakeView(const store::PhotoLibrary& photos, const store::OrderBook& orders, store::StudioCatalogue& catalogue,
             store::FolioActions& folio, platform::Prompter& prompter, std::vector<MakeTab> tabs,
             VideoExportPanel::Hooks videoHooks = {}, QWidget* parent = nullptr);
    ~MakeView() override;

    MakeTab makeTab() const { return m_tab; }
    /// Selects `tab`; `animated` (a pill pressed) fades its cards in, ease-in-out over 0.15 s.
    void setMakeTab(MakeTab tab, bool animated = false);
    /// The page of `tab`'s cards; null for a tab not shown.
    QWidget* page(MakeTab tab) const;
    SlideshowExporter& exporter() const { return *m_exporter; }
    VideoExportPanel* videoPanel() const { return m_videoPanel; }
    /// The "Export files" tab; null when the screen was made without it.
    FilesTab* filesTab() const { return m_filesTab; }
    TabPill* tabPill(MakeTab tab) const;
    /// The "Make" alert's message while it is shown.
    const std::optional<QString>& resultMessage() const { return m_resultMessage; }
    /// Shows the "Make" alert with `message` and the sign of `style`; closing it clears the message.
    void showResult(const QString& message, platform::PromptStyle style = platform::PromptStyle::Warning);

private:
    QWidget* buildHeader();
    QWidget* buildTabBar();
    QWidget* buildCard(std::optional<int> step, const QString& symbol, const QString& title, QWidget* body);

    store::FolioActions& m_folio;
    platform::Prompter& m_prompter;
    std::vector<MakeTab> m_tabs;
    MakeTab m_tab;
    std::optional<QString> m_resultMessage;
    platform::PromptStyle m_resultStyle = platform::PromptStyle::Warning;
    SlideshowExporter* m_exporter = nullptr;
    WelcomeSelection m_selection;
    VideoExportPanel* m_videoPanel = nullptr;
    FilesTab* m_filesTab = nullptr;
    QLabel* m_description = nullptr;
    IconTile* m_tile = nullptr;
    std::map<MakeTab, TabPill*> m_pills;
    std::map<MakeTab, QWidget*> m_pages;
    std::map<MakeTab, ui::ToggleTransition*> m_pageFades;
    QStackedWidget* m_stack = nullptr;
};

}  // namespace corvane::make
