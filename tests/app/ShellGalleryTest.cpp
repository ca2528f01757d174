// The main window and the drop overlay rendered to PNG files (in $CORVANE_GALLERY_DIR, else the temporary
// folder) for a person to look at; the test checks the pieces drew where they should.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/DropOverlay.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Sidebar.h"
#include "support/ManualClock.h"
#include "ui/Theme.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

QString galleryPath(const QString& name) {
    return QDir(qEnvironmentVariable("CORVANE_GALLERY_DIR", QDir::tempPath())).filePath(name);
}

class ShellGalleryTest : public test::ShellTest {};

TEST_F(ShellGalleryTest, MainWindowAndSidebar) {
    ui::applyTheme(*qApp);
    app::FolioCommands folio(recordingOps(), gate);
    app::MainWindow window(store(), folio, app::AppMenuActions{});
    window.resize(1200, 760);
    window.show();
    window.contentView()->selectSection(app::AppSection::choose);
    store().setLastSavedAt(Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(14, 5))));
    QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(galleryPath(QStringLiteral("shell-main-window.png"))));
    const QImage sidebar = window.contentView()->sidebar()->grab().toImage();
    ASSERT_TRUE(sidebar.save(galleryPath(QStringLiteral("shell-sidebar.png"))));

    // The File menu as it opens: the import items nobody answers yet are dimmed.
    QMenu* file = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("File")) file = menu->menu();
    ASSERT_TRUE(file);
    file->popup(window.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    ASSERT_TRUE(file->grab().save(galleryPath(QStringLiteral("shell-file-menu.png"))));
    file->hide();

    // The sidebar's top carries the coral wash: warmer than it is blue.
    const QColor top = sidebar.pixelColor(sidebar.width() / 2, 4);
    EXPECT_GT(top.red(), top.blue());
    EXPECT_EQ(sidebar.width(), app::Sidebar::kWidth);
}

TEST_F(ShellGalleryTest, DropOverlayPassesClicksAndFollowsItsArea) {
    test::ManualClock clock;  // the fade runs on it
    QWidget target;
    target.resize(520, 320);
    app::DropOverlay overlay(QStringLiteral("Drop JPGs or folders to import"), &target);
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    target.show();
    overlay.setShown(true);
    EXPECT_TRUE(overlay.isVisible());
    clock.advance(100);
    EXPECT_GT(effect->opacity(), 0.2);
    EXPECT_LT(effect->opacity(), 0.8);
    clock.advance(100);
    EXPECT_EQ(effect->opacity(), 1.0);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(overlay.geometry(), target.rect());
    const QRectF shortCapsule = overlay.capsuleRect();
    ASSERT_TRUE(target.grab().save(galleryPath(QStringLiteral("shell-drop-overlay.png"))));

    overlay.setText(QStringLiteral("Drop a photo onto a cell — a much longer instruction than usual"));
    target.resize(700, 400);
    EXPECT_EQ(overlay.geometry(), target.rect()) << "the frame follows the area, not the text";
    EXPECT_GT(overlay.capsuleRect().width(), shortCapsule.width());

    overlay.setShown(false);
    clock.advance(190);
    EXPECT_TRUE(overlay.isVisible()) << "still fading out";
    clock.advance(10);
    EXPECT_FALSE(overlay.isVisible());
}

}  // namespace
