#pragma once
// The Choose page in a window of its own, with what the main window hands a section (image cache, file
// chooser, commands, a shell that ignores requests), for the tests that drive the screen. Also writes
// pictures of the screen (in $CORVANE_GALLERY_DIR, else the temporary folder) for a person to look at.

#include "model/TagDef.h"
#include "platform/FileChooser.h"
#include "store/photos/ImageCache.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/NoShellRequests.h"
#include "ui/section/SectionContext.h"

#include <QWidget>

#include <memory>

namespace corvane::store {
class FolioDocument;
}
namespace corvane::platform {
class Prompter;
}
namespace corvane::choose {
class ChooseView;
class PhotoCellView;
}  // namespace corvane::choose

namespace corvane::test {

class ChoosePage {
public:
    /// `store` and `prompter` must outlive the page; the image cache reaches its files through `imageFiles`.
    ChoosePage(store::FolioDocument& store, platform::Prompter& prompter, ImageFiles imageFiles = ImageFiles::disk());
    ~ChoosePage();

    /// Replaces the Folio's photos with `count` yes photos named IMG_1000.jpg, … whose small picture files
    /// (landscape, every third one portrait) are written under `folder`.
    static void setPhotosWithPictures(store::FolioDocument& store, const QString& folder, int count);
    /// Marks the photos as a viewing might have them: the second a favourite, the third carrying the studio's
    /// tag "Bride" (key b, which it gives) and the Folio's tag "Print", and the one at `blackAndWhite` in black
    /// and white.
    static TagDef markPhotos(store::FolioDocument& store, std::size_t blackAndWhite);
    /// Where a picture named `name` for a person to look at goes.
    static QString galleryPath(const QString& name);

    /// A new page in a new window of `size`, shown and active.
    choose::ChooseView& open(QSize size = {1100, 720});
    /// Lets the thumbnails the cells asked for arrive and the views repaint.
    void settle();
    /// Saves the window's picture as `name` in the gallery.
    void snapshot(const QString& name);
    /// Types `key` where the keyboard is, as a person would.
    void typeKey(Qt::Key key);
    /// Clicks the cell of `row` with `modifiers`.
    static void clickCell(choose::PhotoCellView* view, int row, Qt::KeyboardModifiers modifiers = {});

    ImageCache images;
    platform::ScriptedFileChooser files;
    ui::CommandRegistry commands;
    ui::NoShellRequests shell;
    std::unique_ptr<ui::SectionContext> context;
    std::unique_ptr<QWidget> window;
    choose::ChooseView* view = nullptr;
};

}  // namespace corvane::test
