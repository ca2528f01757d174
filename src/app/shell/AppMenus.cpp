/*
 * Turns a table of command specs into working menu items, with the command registry as the meeting
 * point. Declaring gives each id its action, filling the bar puts those actions into menus, and
 * answering attaches the handlers that run when an item is chosen. Declaring has to come first: a
 * menu leaves out an id that has no action yet, and the answering step sets state directly on the
 * watermark and screen actions. What the items show is read from the undo stack, the preferences
 * and the catalogue when they are answered, then kept in step by signals or by the handler itself.
 */
#include "app/shell/AppMenus.h"

#include "app/shell/ContentView.h"
#include "app/shell/FolioCommands.h"
#include "app/shell/ProSelectImportFlow.h"
#include "app/shell/WebPage.h"
#include "platform/Preferences.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/section/MenuCommands.h"

#include <QAction>
#include <QMenuBar>

#include <initializer_list>
#include <optional>

namespace corvane::app {

namespace cmd = ui::commands;
using ui::CommandId;
using ui::CommandSpec;

namespace {

// main.cpp stores the default under this same key, spelled out there, so the two spellings have to
// change together.
const QString kWatermarkKey = QStringLiteral("watermarkOn");

/// A menu's items in order; none is a separator.
using MenuItems = std::initializer_list<std::optional<CommandId>>;

// Items are looked up by id, and one that the registry has no action for is passed over silently,
// leaving a shorter menu and no error.
void addMenu(QMenuBar& bar, const ui::CommandRegistry& registry, const QString& title, MenuItems items) {
    QMenu* menu = bar.addMenu(title);
    for (const std::optional<CommandId>& id : items) {
        if (!id) {
            menu->addSeparator();
        } else if (QAction* action = registry.action(*id)) {
            // The menu shows the registry's own action and not a copy, so a title, check mark or
            // enabled state set on it later appears here without rebuilding the menu.
            menu->addAction(action);
        }
    }
}

}  // namespace

// The title names what choosing the item will do, not the present state: with the flag true it
// offers the second screen.
QString singleScreenItemTitle(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("Use 2nd Screen Display") : QStringLiteral("1 Screen Only");
}

namespace {

/// `spec`, whose shortcut also works while a sheet is in front of the window.
CommandSpec pastSheets(CommandSpec spec) {
    spec.reachesPastSheets = true;
    return spec;
}

/// `spec` listed on the keyboard-shortcuts sheet's `card`, saying `text` there when its title will not do.
CommandSpec listed(CommandSpec spec, ui::ShortcutCard card, const char* text = nullptr) {
    // Works on a copy of the spec and hands it back, so it can wrap an entry written in place in
    // the table. A null `text` leaves the last field an empty string.
    spec.sheet = {card, {}, text ? QString::fromUtf8(text) : QString()};
    return spec;
}

}  // namespace

// Entries not wrapped in listed(), such as Undo, Redo and the watermark, are given no card here.
// An entry with {} in the shortcut's place has no shortcut. The screen item's title is
// provisional, made for a false flag, until answerShellCommands() sets it from the catalogue.
void declareMenuCommands(ui::CommandRegistry& registry) {
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    const auto general = ui::ShortcutCard::general;
    const auto sections = ui::ShortcutCard::switchSection;
    // In the order the keyboard-shortcuts sheet lists them; the menus take their own order.
    const CommandSpec specs[] = {
        listed({cmd::newFolio, QStringLiteral("New Folio"), key(Qt::CTRL | Qt::Key_N)}, general),
        listed({cmd::openFolio, QStringLiteral("Open Folio\u2026"), key(Qt::CTRL | Qt::Key_O)}, general),
        listed({cmd::saveFolio, QStringLiteral("Save Folio"), key(Qt::CTRL | Qt::Key_S)}, general),
        listed({cmd::saveFolioAs, QStringLiteral("Save Folio As\u2026"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
               general),
        listed({cmd::importImages, QStringLiteral("Import Images\u2026"), key(Qt::CTRL | Qt::Key_I)}, general,
               "Import images"),
        listed({cmd::settings, QStringLiteral("Settings\u2026"), key(Qt::CTRL | Qt::Key_Comma)}, general, "Settings"),
        listed({cmd::viewCart, QStringLiteral("View Cart"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, general,
               "View Cart (from anywhere)"),
        listed({cmd::shortcuts, QStringLiteral("Keyboard Shortcuts"), key(Qt::CTRL | Qt::Key_Slash)}, general,
               "This shortcuts list"),
        listed({cmd::showSection, ui::rawValue(ui::AppSection::show), key(Qt::CTRL | Qt::Key_1)}, sections),
        listed({cmd::chooseSection, ui::rawValue(ui::AppSection::choose), key(Qt::CTRL | Qt::Key_2)}, sections),
        listed({cmd::buySection, ui::rawValue(ui::AppSection::buy), key(Qt::CTRL | Qt::Key_3)}, sections),
        listed({cmd::makeSection, ui::rawValue(ui::AppSection::make), key(Qt::CTRL | Qt::Key_4)}, sections),
        listed({cmd::zoomIn, QStringLiteral("Zoom Thumbnails +"), key(Qt::CTRL | Qt::Key_Plus)}, sections,
               "Larger thumbnails (Choose / Buy)"),
        listed({cmd::zoomOut, QStringLiteral("Zoom Thumbnails \u2212"), key(Qt::CTRL | Qt::Key_Minus)}, sections,
               "Smaller thumbnails (Choose / Buy)"),
        {cmd::checkForUpdates, QStringLiteral("Check for Updates\u2026"), {}, false, true},
        pastSheets({cmd::quit, QStringLiteral("Quit Corvane View"), key(Qt::CTRL | Qt::Key_Q), false, true}),
        {cmd::importProSelect, QStringLiteral("Import from ProSelect\u2026"), {}},
        {cmd::undo, QStringLiteral("Undo"), key(Qt::CTRL | Qt::Key_Z)},
        {cmd::redo, QStringLiteral("Redo"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {cmd::watermark, QStringLiteral("Show Watermark"), {}, true},
        {cmd::singleScreen, singleScreenItemTitle(false), key(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        pastSheets({cmd::helpPage, QStringLiteral("Corvane View Help"), key(Qt::CTRL | Qt::Key_Question), false, true}),
    };
    for (const CommandSpec& spec : specs) registry.declare(spec);
}

// Each {} in these lists is an empty optional and becomes a separator. The order of the calls is
// the order of the menus on the bar. A new command needs an entry here as well as in
// declareMenuCommands(), or it will have no menu item.
void installAppMenus(QMenuBar& bar, const ui::CommandRegistry& registry) {
    addMenu(bar, registry, QStringLiteral("Corvane View"), {cmd::checkForUpdates, {}, cmd::settings, {}, cmd::quit});
    addMenu(
        bar, registry, QStringLiteral("File"),
        {cmd::newFolio, cmd::openFolio, cmd::saveFolio, cmd::saveFolioAs, {}, cmd::importImages, cmd::importProSelect});
    addMenu(bar, registry, QStringLiteral("Edit"), {cmd::undo, cmd::redo});
    addMenu(bar, registry, QStringLiteral("View"),
            {cmd::showSection,
             cmd::chooseSection,
             cmd::buySection,
             cmd::makeSection,
             {},
             cmd::zoomIn,
             cmd::zoomOut,
             {},
             cmd::watermark,
             cmd::singleScreen,
             {},
             cmd::viewCart});
    addMenu(bar, registry, QStringLiteral("Help"), {cmd::helpPage, cmd::shortcuts});
}

namespace {

/// Answers Edit ▸ Undo and Redo from the document's undo stack, each enabled while the stack can.
void answerUndoCommands(ui::CommandRegistry& registry, ContentView& view, store::FolioDocument& document) {
    // The signal reports only later changes, so the present state is set by hand first; otherwise
    // the item could be wrong until the stack next changes. The handler is also the receiver, so
    // the connection ends with it.
    ui::CommandHandler& undo = registry.handle(cmd::undo, &view, [&document] { document.undo(); });
    undo.setEnabled(document.canUndo());
    QObject::connect(&document, &store::FolioDocument::canUndoChanged, &undo, &ui::CommandHandler::setEnabled);
    ui::CommandHandler& redo = registry.handle(cmd::redo, &view, [&document] { document.redo(); });
    redo.setEnabled(document.canRedo());
    QObject::connect(&document, &store::FolioDocument::canRedoChanged, &redo, &ui::CommandHandler::setEnabled);
}

}  // namespace

// The handlers keep references to the store, its preferences and `folio`, and run long after this
// returns, so those objects have to outlive `view`. main.cpp meets this by creating the store and
// `folio` before the window.
void answerShellCommands(ui::CommandRegistry& registry, ContentView& view, store::FolioDocument& store,
                         FolioCommands& folio, const AppMenuActions& actions) {
    // This helper refers to the function's own parameters and serves only while the function runs;
    // a handler must not capture it.
    const auto answer = [&](CommandId id, std::function<void()> run) { registry.handle(id, &view, std::move(run)); };
    platform::Preferences& prefs = store.preferences();

    // An empty function is not registered: the item then stays dimmed, whereas calling an empty
    // std::function would throw std::bad_function_call. The same holds for quit below.
    if (actions.checkForUpdates) answer(cmd::checkForUpdates, actions.checkForUpdates);
    answer(cmd::settings, [&view] { view.openSettings(std::nullopt, std::nullopt); });
    if (actions.quit) answer(cmd::quit, actions.quit);

    answer(cmd::newFolio, [&folio] { folio.newFolioCommand(); });
    answer(cmd::openFolio, [&folio] { folio.openFolioCommand(); });
    answer(cmd::saveFolio, [&folio] { folio.runFolioSaveCommand(false); });
    answer(cmd::saveFolioAs, [&folio] { folio.runFolioSaveCommand(true); });
    // The window is asked for when the item is chosen and not while wiring, so the result is the
    // top-level window that holds the view at that moment.
    answer(cmd::importProSelect, [&folio, &view] { importProSelectAlbum(folio, view.window()); });
    answerUndoCommands(registry, view, store);

    // Ctrl+1 … Ctrl+4 and View ▸ Show … Make switch the section; an open settings page stays in front of it
    // until a sidebar row closes it.
    for (ui::AppSection section : ui::allSections)
        answer(cmd::selectSection(section), [&view, section] { view.selectSection(section); });

    QAction* watermark = registry.action(cmd::watermark);
    watermark->setChecked(prefs.boolValue(kWatermarkKey, false));
    // The stored preference decides the new state, not the action's check mark, which Qt may
    // already have flipped on the click. With false stored, `on` becomes true, true is stored and
    // the mark is set to true; setting the mark explicitly keeps both equal whichever way the
    // command was triggered.
    answer(cmd::watermark, [&prefs, watermark] {
        const bool on = !prefs.boolValue(kWatermarkKey, false);
        prefs.setValue(kWatermarkKey, on);
        watermark->setChecked(on);
    });
    QAction* screens = registry.action(cmd::singleScreen);
    const auto retitle = [&store, screens] {
        screens->setText(singleScreenItemTitle(store.catalogue().singleScreenOnly()));
    };
    // Run once by hand because the declared title assumes a false flag and the signal comes only
    // with a change. After that the signal does the retitling, so a change made outside this menu
    // updates the item too; with `view` as context the connection ends when the view does.
    retitle();
    QObject::connect(&store.catalogue(), &store::StudioCatalogue::singleScreenOnlyChanged, &view, retitle);
    // Only flips the flag in the catalogue; the new title arrives through the signal connected
    // above.
    answer(cmd::singleScreen,
           [&store] { store.catalogue().setSingleScreenOnly(!store.catalogue().singleScreenOnly()); });
    answer(cmd::viewCart, [&view] { view.showCart(); });

    // The opener is copied into the handler because `actions` is only borrowed for this call and
    // may be gone when Help is chosen.
    answer(cmd::helpPage,
           [opener = actions.openWebPage] { openWebPage(opener, kHelpPageUrl, QStringLiteral("Corvane View Help")); });
    answer(cmd::shortcuts, [&view] { view.showShortcuts(); });
}

}  // namespace corvane::app
