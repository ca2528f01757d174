#pragma once
// The designer screens' tests: the Buy state over a private store, a shell that counts requests to show the
// cart, photos with real pictures on disk, catalogue edits in one write, and a window to show a screen in
// (grabbed to $CORVANE_GALLERY_DIR when that is set, for a person to look at).

#include "buy/controls/DesignerLayout.h"
#include "buy/state/BuyStateFixture.h"
#include "ui/section/SectionContext.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvane::test {

class DesignerScreensTest : public BuyStateTest {
protected:
    struct CountingShell final : ui::ShellRequests {
        int cartShown = 0;
        void selectSection(ui::AppSection) override {}
        void openSettings(std::optional<ui::SettingsTab>, std::optional<QString>) override {}
        void showCart() override { ++cartShown; }
        void showWelcome() override {}
        void showShortcuts() override {}
        void showHelp() override {}
        void openCrop(const ImageItem&) override {}
        void showNotice(const QString&) override {}
    };

    /// The state follows type changes with the type's defaults, as the Buy screen sets it up.
    void SetUp() override;
    void TearDown() override;

    /// A photo of `width` × `height` pixels whose display copy and thumbnail are flat `colour` pictures in the
    /// data folder, carrying `tags`; added to the Folio.
    ImageItem addPhoto(const QString& name, int width, int height, const QColor& colour, std::vector<QUuid> tags = {});
    /// The studio's tag named `name` (the settings hold "Digital" and "Print" from the start).
    QUuid tagID(const QString& name) const;
    /// Changes the settings in one write.
    void editSettings(const std::function<void(AppSettings&)>& change);
    /// What a designer screen is made with here: the state and the counting shell, no picker or display button.
    buy::DesignerServices services() { return buy::DesignerServices{*state, shell, {}, {}}; }
    /// The active cart's lines.
    const std::vector<CartItem>& cart() const;

    /// Shows `screen` alone in a window of `size`, laid out.
    void show(QWidget* screen, QSize size = QSize(1100, 820));
    /// Writes the window to `name`.png in $CORVANE_GALLERY_DIR when that is set.
    void toGallery(const QString& name);

    CountingShell shell;
    std::unique_ptr<QWidget> window;
};

/// True when `widget` would be shown with its window (its own and its parents' visibility).
inline bool shown(const QWidget* widget) { return widget && widget->isVisibleTo(widget->window()); }

}  // namespace corvane::test
