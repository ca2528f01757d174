#pragma once
// The ids of the commands on the application's menus. The shell declares them all (titles, shortcuts and
// their places in the menus) and answers its own; the section pages answer the rest. Plain values.

#include "ui/section/CommandRegistry.h"

namespace corvane::ui::commands {

// Application menu.
inline constexpr CommandId checkForUpdates{"app.checkForUpdates"};
inline constexpr CommandId settings{"app.settings"};
inline constexpr CommandId quit{"app.quit"};

// File menu.
inline constexpr CommandId newFolio{"file.newFolio"};
inline constexpr CommandId openFolio{"file.openFolio"};
inline constexpr CommandId saveFolio{"file.saveFolio"};
inline constexpr CommandId saveFolioAs{"file.saveFolioAs"};
/// Answered by the Show section: its import panel.
inline constexpr CommandId importImages{"file.importImages"};
/// Answered by the ProSelect album import flow.
inline constexpr CommandId importProSelect{"file.importProSelect"};

// Edit menu: the open Folio's one undo stack, answered by the shell everywhere.
inline constexpr CommandId undo{"edit.undo"};
inline constexpr CommandId redo{"edit.redo"};

// View menu.
inline constexpr CommandId showSection{"view.section.show"};
inline constexpr CommandId chooseSection{"view.section.choose"};
inline constexpr CommandId buySection{"view.section.buy"};
inline constexpr CommandId makeSection{"view.section.make"};
/// Answered by the sections with thumbnail grids (Choose, Buy), each while it is shown.
inline constexpr CommandId zoomIn{"view.zoomIn"};
inline constexpr CommandId zoomOut{"view.zoomOut"};
inline constexpr CommandId watermark{"view.watermark"};
inline constexpr CommandId singleScreen{"view.singleScreen"};
inline constexpr CommandId viewCart{"view.cart"};

// Help menu.
inline constexpr CommandId helpPage{"help.page"};
inline constexpr CommandId shortcuts{"help.shortcuts"};

/// The View menu's item of `section` (Ctrl+1 to Ctrl+4).
constexpr CommandId selectSection(AppSection section) {
    switch (section) {
        case AppSection::show:
            return showSection;
        case AppSection::choose:
            return chooseSection;
        case AppSection::buy:
            return buySection;
        case AppSection::make:
            return makeSection;
    }
    return showSection;
}

}  // namespace corvane::ui::commands
