#pragma once
// The album designer as the Buy screen's product area shows it: the real album pane in a ProductArea over the
// designer tests' state, with a 12 × 8 inch album type of plain colours whose cover is a two-coloured photo.
// Shared by the flat preview's test and the 3D model's test (which runs on a display of its own).

#include "buy/products/DesignerScreensFixture.h"

#include "buy/screen/BuyPanes.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "store/photos/ImageCache.h"
#include "ui/section/CommandRegistry.h"

#include <memory>

namespace corvane::buy {
class DesignerPreviewArea;
}

namespace corvane::test {

class AlbumPaneTest : public DesignerScreensTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Puts the album type in the settings and a cover photo (a yellow upper-left quarter on blue) on it.
    void designAlbumWithCover();
    /// The album category's pane as the product area shows it in a window of `size`, with its preview area.
    buy::DesignerPreviewArea* showAlbumPane(QSize size);

    ImageCache images{50, 64 << 20};
    platform::ScriptedFileChooser files;
    platform::ScriptedPrompter prompter;
    ui::CommandRegistry commands;
    std::unique_ptr<ui::SectionContext> section;
    std::unique_ptr<buy::BuyPaneContext> context;
    buy::BuyPanes panes;
};

}  // namespace corvane::test
