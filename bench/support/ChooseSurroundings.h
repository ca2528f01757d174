#pragma once
// What the Choose screen's views (and another section's) need around them in a benchmark: the store's parts,
// the image cache given, prompts and file choices answered by script, the zoom commands, a shell that ignores
// requests and a fixed list of screens. Header only: the benchmarks that use it link the section's screen.

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/ScreenDirectory.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionContext.h"

#include <vector>

namespace corvane::bench {

struct ChooseSurroundings {
    store::FolioDocument& store;
    std::vector<platform::ScreenEntry> screens;
    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser files;
    ui::CommandRegistry commands;
    ui::NoShellRequests shell;

    /// `folio` must outlive the surroundings.
    explicit ChooseSurroundings(store::FolioDocument& folio, std::vector<platform::ScreenEntry> shownScreens = {})
        : store(folio), screens(std::move(shownScreens)) {
        commands.declare({ui::commands::zoomIn, QStringLiteral("Zoom In"), {}});
        commands.declare({ui::commands::zoomOut, QStringLiteral("Zoom Out"), {}});
    }

    /// The context of `section` (the Choose section's unless told) with `images` as its image cache.
    ui::SectionContext context(ImageCache& images, ui::AppSection section = ui::AppSection::choose) {
        return {section,
                store,
                store.photoLibrary(),
                store.orderBook(),
                store.catalogue(),
                store.preferences(),
                store.audioDuration(),
                images,
                prompter,
                files,
                [this] { return screens; },
                commands,
                shell};
    }
};

}  // namespace corvane::bench
