/*
 * Joins the menu model to Qt and the stores. openPhotoContextMenu runs the whole path:
 * photoMenuFor gathers the state and has the model built, fillPhotoMenu turns it into menu rows,
 * and a chosen row passes its action to runPhotoMenuAction. Everything the rows need later is
 * copied into them, because the model is gone by the time the user clicks.
 */
#include "ui/photomenu/PhotoMenuView.h"

#include "platform/SocialHandoff.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/photomenu/PhotoMenuActions.h"
#include "ui/section/SectionContext.h"

#include <QFileInfo>
#include <QMenu>

namespace corvane::ui {
namespace {

// Qt reads a single "&" as the mark of a shortcut key, so a tag named "Black & White" must be
// passed as "Black && White" to show as written.
QString menuText(QString title) { return title.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// Calls itself for each entry without an action, so submenus may nest; the same callback serves
// every level.
void addEntries(QMenu& menu, const std::vector<PhotoMenuEntry>& entries,
                const std::function<void(const PhotoMenuAction&)>& chosen) {
    for (const PhotoMenuEntry& entry : entries) {
        if (!entry.action) {
            QMenu* sub = menu.addMenu(menuText(entry.title));
            addEntries(*sub, entry.submenu, chosen);
            continue;
        }
        QAction* action = menu.addAction(menuText(entry.title));
        if (!entry.symbol.isEmpty()) action->setIcon(SymbolRegistry::instance().icon(entry.symbol, colors::label()));
        // The row keeps its own copies of the callback and the action, so the model may be
        // destroyed once the menu is filled. The connection ends with the menu.
        QObject::connect(action, &QAction::triggered, &menu, [chosen, todo = *entry.action] { chosen(todo); });
    }
}

}  // namespace

PhotoMenu photoMenuFor(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                       const store::StudioCatalogue& catalogue, QUuid photoID, std::span<const QUuid> selection) {
    const auto& items = photos.items();
    const ImageItem* photo = findPhoto(items, photoID);
    if (!photo) return {};
    // Kept in a local because the state only refers to the tags; the list must live until
    // buildPhotoMenu returns.
    const std::vector<TagDef> tags = photos.allTags();
    // Refers to the stores' own data and serves this one call. The disk is checked here, so
    // buildPhotoMenu itself touches no files.
    const PhotoMenuState state{
        .items = items,
        .settings = catalogue.settings(),
        .allTags = tags,
        .activeCart = orders.activeOrder().cart,
        .customLayouts = catalogue.customLayouts(),
        .activeCartName = orders.activeCartName(),
        .originalExists = !photo->originalPath.isEmpty() && QFileInfo(photo->originalPath).isFile(),
        .social =
            platform::SocialHandoff::isInstalled() ? std::optional(platform::SocialHandoff::sections()) : std::nullopt,
    };
    return buildPhotoMenu(photoID, selection, state);
}

void fillPhotoMenu(QMenu& menu, const PhotoMenu& model, const std::function<void(const PhotoMenuAction&)>& chosen) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        // Looks only at the section's own kind and relies on the builder to put the bucket before
        // the favourite. Crop, bucket, favourite and tags get dividers above bucket and tags.
        if (i > 0 && model[i].kind != PhotoMenuSectionKind::favourite) menu.addSeparator();
        addEntries(menu, model[i].entries, chosen);
    }
}

PhotoMenuServices photoMenuServices(const SectionContext& context) {
    return PhotoMenuServices{context.photos, context.orders,   context.catalogue,
                             context.images, context.prompter, context.shell};
}

QMenu* openPhotoContextMenu(const SectionContext& context, QUuid photoID, std::vector<QUuid> selection,
                            QPoint globalPos, QWidget* parent, const std::function<void(QMenu& menu)>& addEntries) {
    const PhotoMenu model = photoMenuFor(context.photos, context.orders, context.catalogue, photoID, selection);
    // Returns before a menu is created, so callers must expect null for an unknown photo.
    if (model.empty()) return nullptr;
    auto* menu = new QMenu(parent);
    // The menu deletes itself when it closes, so the returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const PhotoMenuServices services = photoMenuServices(context);
    // Captures the services by value, since popup() returns at once and the click comes later; the
    // stores they refer to must outlive the menu.
    fillPhotoMenu(*menu, model, [services](const PhotoMenuAction& action) { runPhotoMenuAction(action, services); });
    // Here the name means the caller's callback, not the helper above; its rows come after the
    // photo's own.
    if (addEntries) addEntries(*menu);
    menu->popup(globalPos);
    return menu;
}

// Opens the crop sheet without a menu; an unknown id does nothing. Unlike the menu entry, it does
// not check that the original is on disk.
void openCropSheet(ShellRequests& shell, const store::PhotoLibrary& photos, QUuid photoID) {
    if (const ImageItem* photo = findPhoto(photos.items(), photoID)) shell.openCrop(*photo);
}

}  // namespace corvane::ui
