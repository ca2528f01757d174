#pragma once
// The right-click menu shared by every photo cell (Show, Choose, the comparison grid, the Buy strip), as
// plain data: its sections in their fixed order, each entry's title, symbol and the one action it runs (or
// its submenu). Built afresh from the store's state on every opening by a pure function, so that every case
// is a row of a table test; PhotoMenuView shows it and PhotoMenuActions runs what was chosen. Any thread for
// the building; the state it reads is the caller's to hold still.

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/CustomerOrder.h"
#include "model/DigitalOption.h"
#include "model/ImageItem.h"
#include "model/ProductCategory.h"
#include "model/RateCard.h"
#include "model/TagDef.h"
#include "platform/SocialHandoff.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace corvane::ui {

/// What a menu entry does. Each names its photos by id and carries the catalogue values it was built with.
namespace photomenu {
struct Crop {  ///< asks the main window for the crop sheet
    QUuid photoID;
    bool operator==(const Crop&) const = default;
};
struct SetDecision {
    Decision decision;
    QUuid photoID;
    bool operator==(const SetDecision&) const = default;
};
struct ToggleFavourite {
    QUuid photoID;
    bool operator==(const ToggleFavourite&) const = default;
};
struct ToggleTag {
    QUuid tagID;
    QUuid photoID;
    bool operator==(const ToggleTag&) const = default;
};
struct OrderDigital {  ///< one photo as a digital file, tagged "Digital", with a notice
    QUuid photoID;
    DigitalOption option;
    bool operator==(const OrderDigital&) const = default;
};
struct ConfirmDigitalOrder {  ///< several photos as digital files, after a confirmation
    std::vector<QUuid> photoIDs;
    DigitalOption option;
    bool operator==(const ConfirmDigitalOrder&) const = default;
};
struct RemoveDigitalOrder {  ///< the clicked photo's digital lines, without a notice
    QUuid photoID;
    bool operator==(const RemoveDigitalOrder&) const = default;
};
struct RemoveDigitalOrders {  ///< the selection's digital lines, with a notice
    std::vector<QUuid> photoIDs;
    bool operator==(const RemoveDigitalOrders&) const = default;
};
struct OrderQuickPrint {
    QUuid photoID;
    SizePreset size;
    bool operator==(const OrderQuickPrint&) const = default;
};
struct RequestDesign {
    QUuid photoID;
    ProductCategory category;
    std::optional<ProductKind> kind;
    bool operator==(const RequestDesign&) const = default;
};
struct SendToSocial {
    QUuid photoID;
    platform::SocialSection section;
    bool operator==(const SendToSocial&) const = default;
};
struct EditInSocial {
    QUuid photoID;
    bool operator==(const EditInSocial&) const = default;
};
}  // namespace photomenu

using PhotoMenuAction =
    std::variant<photomenu::Crop, photomenu::SetDecision, photomenu::ToggleFavourite, photomenu::ToggleTag,
                 photomenu::OrderDigital, photomenu::ConfirmDigitalOrder, photomenu::RemoveDigitalOrder,
                 photomenu::RemoveDigitalOrders, photomenu::OrderQuickPrint, photomenu::RequestDesign,
                 photomenu::SendToSocial, photomenu::EditInSocial>;

/// One item, or a submenu when it has no action.
struct PhotoMenuEntry {
    QString title;   ///< as the user reads it; outside names kept as they are (the view escapes "&")
    QString symbol;  ///< a system symbol name; empty for a plain title
    std::optional<PhotoMenuAction> action;
    std::vector<PhotoMenuEntry> submenu;
    bool operator==(const PhotoMenuEntry&) const = default;
};

enum class PhotoMenuSectionKind { crop, digitalOrder, orderAsPrint, design, bucket, favourite, tags, socialHandoff };

struct PhotoMenuSection {
    PhotoMenuSectionKind kind;
    std::vector<PhotoMenuEntry> entries;
};

/// The sections shown, in menu order. A divider stands between two sections, except between the bucket
/// submenu and the favourite item.
using PhotoMenu = std::vector<PhotoMenuSection>;

/// The store's state the menu is built from, held by the caller for the duration of the call.
struct PhotoMenuState {
    std::span<const ImageItem> items;
    const AppSettings& settings;
    std::span<const TagDef> allTags;
    std::span<const CartItem> activeCart;  ///< the active customer's lines
    std::span<const CustomLayout> customLayouts;
    QString activeCartName;
    bool originalExists = false;  ///< the clicked photo's original file is on disk
    /// The sibling social application's sections; none when it is not installed.
    std::optional<std::vector<platform::SocialSection>> social;
};

/// One entry of the "Design" submenu.
struct DesignMenuTarget {
    QString label;
    ProductCategory category;
    std::optional<ProductKind> kind;
    bool operator==(const DesignMenuTarget&) const = default;
};

/// The menu for the photo `photoID` right-clicked while the screen had `selection` selected (its order);
/// empty when no photo has that id. Only the digital-order section looks at `selection`, and only when it
/// holds the clicked photo and more than one id; every other entry acts on the clicked photo alone.
PhotoMenu buildPhotoMenu(QUuid photoID, std::span<const QUuid> selection, const PhotoMenuState& state);

/// The targets of the "Design" submenu: framed single, collage and cluster, wall art and canvas, each when
/// its category is enabled (an empty list enables all; names matched exactly) and, for the grid kinds, while
/// a built-in grid is not hidden or a custom layout of the kind exists.
std::vector<DesignMenuTarget> designMenuTargets(const AppSettings& settings, std::span<const CustomLayout> layouts);

/// The photos of `selection` that are in `items` (first photo per id), in selection order, when `selection`
/// holds more than one id and `photoID` among them; else empty.
std::vector<const ImageItem*> selectedPhotos(QUuid photoID, std::span<const QUuid> selection,
                                             std::span<const ImageItem> items);

/// The first photo of `items` with `id`; null when none has it.
const ImageItem* findPhoto(std::span<const ImageItem> items, QUuid id);

/// True when a digital line of `cart` lists the photo.
bool isOrderedAsDigital(std::span<const CartItem> cart, QUuid photoID);

}  // namespace corvane::ui
