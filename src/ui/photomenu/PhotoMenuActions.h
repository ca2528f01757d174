#pragma once
// What the photo menu's entries do: each action works on the open Folio's photos and orders by photo id, asks through
// the prompter, hands off to the sibling social application, or asks the shell for the Buy section. Results the user
// should see arrive as the shell's notice. Main thread.

#include "ui/photomenu/PhotoMenu.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvane {
class ImageCache;
}
namespace corvane::jobs {
class Job;
}
namespace corvane::platform {
class Prompter;
}
namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::ui {

class ShellRequests;

/// The services the actions use; all must outlive the call (and, for a quick print, its job).
struct PhotoMenuServices {
    store::PhotoLibrary& photos;
    store::OrderBook& orders;
    const store::StudioCatalogue& catalogue;
    ImageCache& images;
    platform::Prompter& prompter;
    ShellRequests& shell;
};

/// Runs `action`. A photo that has left the Folio since the menu was built is skipped. Returns the job of a
/// quick print (its line arrives when the job is delivered), else null.
std::shared_ptr<jobs::Job> runPhotoMenuAction(const PhotoMenuAction& action, const PhotoMenuServices& services);

/// The file handed to the sibling application: the original when it is on disk, else the display copy, else
/// none.
std::optional<QString> locatePhotoFile(const ImageItem& photo);

}  // namespace corvane::ui
