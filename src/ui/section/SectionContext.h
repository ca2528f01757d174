#pragma once
// What a section page is given when the main window creates it: the open Folio's store and its facets,
// the preferences, the image cache, the screens (the screen directory's list), the prompter and file chooser, the
// command registry and the shell's requests (switch section, open settings, sheets, the Buy screen on a photo, the crop
// sheet, notices). A page keeps the reference for its life; the main window owns the context and outlives its pages.
// Main thread.

#include "platform/ScreenDirectory.h"
#include "ui/section/AppSection.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/DesignRequest.h"
#include "ui/section/SettingsTab.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace corvane {
class ImageCache;
struct ImageItem;
}
namespace corvane::store {
class ContentStore;
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class FileChooser;
class Preferences;
class Prompter;
}  // namespace corvane::platform

namespace corvane::ui {

/// What a section asks of the main window. Implemented by the main window's content; tests fake it.
class ShellRequests {
public:
    virtual ~ShellRequests() = default;
    ShellRequests() = default;
    ShellRequests(const ShellRequests&) = delete;
    ShellRequests& operator=(const ShellRequests&) = delete;
    /// Shows `section` (an open settings page stays in front until a sidebar row is chosen).
    virtual void selectSection(AppSection section) = 0;
    /// Opens the settings page on `tab` (none: the tab it showed last) scrolled to `scroll` (none: nowhere).
    virtual void openSettings(std::optional<SettingsTab> tab, std::optional<QString> scroll) = 0;
    virtual void showCart() = 0;
    virtual void showWelcome() = 0;
    virtual void showShortcuts() = 0;
    virtual void showHelp() = 0;
    /// Opens the crop sheet on `photo` in place of any crop sheet open on another photo.
    virtual void openCrop(const ImageItem& photo) = 0;
    /// The transient notice over the window (something added to a cart, a photo handed on).
    virtual void showNotice(const QString& text) = 0;

    /// Shows the Buy section designing `request`'s photo: the request is posted to `designRequests()`
    /// first, so the Buy section finds it however it comes to be shown.
    void openDesign(DesignRequest request) {
        m_designRequests.post(std::move(request));
        selectSection(AppSection::buy);
    }
    DesignRequestInbox& designRequests() { return m_designRequests; }
    /// Reads null once this shell is gone: what work that ends later (a job's delivery) checks first.
    std::weak_ptr<ShellRequests*> lifetime() const { return m_lifetime; }

private:
    DesignRequestInbox m_designRequests;
    std::shared_ptr<ShellRequests*> m_lifetime = std::make_shared<ShellRequests*>(this);
};

struct SectionContext {
    /// The section the page is.
    AppSection section;
    /// The whole open Folio, for the views that have not moved to the facets they show yet.
    store::ContentStore& store;
    /// The open Folio as a whole: its debounced save, removing photos with their cart lines, Folio-file copies
    /// and backups.
    store::FolioActions& folio;
    /// The facets of the open Folio: its photos, its customers' orders, the studio's settings and library.
    store::PhotoLibrary& photos;
    store::OrderBook& orders;
    store::StudioCatalogue& catalogue;
    /// The preferences of this computer (flags, the watermark switch, what each screen remembers).
    platform::Preferences& preferences;
    /// Duration of an audio file in seconds, 0 when it cannot be read.
    std::function<double(const QString& path)> audioDuration;
    ImageCache& images;
    platform::Prompter& prompter;
    platform::FileChooser& files;
    /// The screens attached now, in the system's order.
    std::function<std::vector<platform::ScreenEntry>()> screens;
    CommandRegistry& commands;
    ShellRequests& shell;

    /// Makes `run` answer `id` while this section is shown and `owner` (the page or a part of it) lives.
    CommandHandler& handle(CommandId id, QObject* owner, std::function<void()> run) const {
        return commands.handle(id, owner, std::move(run), section);
    }
};

/// Builds a section's page, once, when the main window is built; the window keeps it until it closes.
using SectionFactory = std::function<QWidget*(const SectionContext& context)>;

}  // namespace corvane::ui
