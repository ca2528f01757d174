// The main window and the drop overlay rendered to PNG files (in $CORVANE_GALLERY_DIR, else the temporary
// folder) for a person to look at; the test checks the pieces drew where they should.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "ui/DropOverlay.h"
#include "app/shell/MainWindow.h"
#include "app/shell/Sidebar.h"
#include "support/ManualClock.h"
#include "support/TestPaths.h"
#include "ui/Sheet.h"
#include "ui/Theme.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

using corvane::test::galleryPath;

class ShellGalleryTest : public test::ShellTest {};

TEST_F(ShellGalleryTest, MainWindowAndSidebar) {
    // The theme is applied to the application object before the window exists, so the widgets are
    // built and drawn with it from the start.
    ui::applyTheme(*qApp);
    app::FolioCommands folio(recordingOps(), gate);
    app::MainWindow window(store(), folio, app::AppMenuActions{});
    window.resize(1200, 760);
    window.show();
    window.contentView()->selectSection(app::AppSection::choose);
    // A fixed moment instead of the current time keeps what is drawn from it the same on every
    // run.
    store().setLastSavedAt(Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(14, 5))));
    QApplication::processEvents();

    // grab() renders the widget and its children off screen, and toImage() turns the result into
    // something whose pixels can be read further down.
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(galleryPath(QStringLiteral("shell-main-window.png"))));
    const QImage sidebar = window.contentView()->sidebar()->grab().toImage();
    ASSERT_TRUE(sidebar.save(galleryPath(QStringLiteral("shell-sidebar.png"))));

    // The File menu as it opens: the import items nobody answers yet are dimmed.
    QMenu* file = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("File")) file = menu->menu();
    // The title is compared exactly, so a menu renamed or given a mnemonic ("&File") leaves the
    // pointer null; stopping here avoids the dereference on the next line.
    ASSERT_TRUE(file);
    // popup() returns at once, whereas exec() would block the test until somebody closed the menu.
    file->popup(window.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    ASSERT_TRUE(file->grab().save(galleryPath(QStringLiteral("shell-file-menu.png"))));
    file->hide();

    // The sidebar's top carries the coral wash: warmer than it is blue.
    const QColor top = sidebar.pixelColor(sidebar.width() / 2, 4);
    EXPECT_GT(top.red(), top.blue());
    // Image widths count device pixels, so this equality with a widget width holds at a device
    // pixel ratio of 1.
    EXPECT_EQ(sidebar.width(), app::Sidebar::kWidth);
}

/// The window as the person sees it with `sheet` up: the dimmed window and the sheet drawn over it.
QImage windowWithSheet(QWidget& window, ui::Sheet& sheet) {
    // A grab leaves out separate top-level windows, so the sheet is grabbed by itself and painted
    // at the distance between the two global origins: window at (100, 100) and sheet at (350, 200)
    // puts it at (250, 100).
    QImage shot = window.grab().toImage();
    QPainter p(&shot);
    p.drawPixmap(sheet.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), sheet.grab());
    return shot;
}

TEST_F(ShellGalleryTest, EverySheetOverTheDimmedWindow) {
    ui::applyTheme(*qApp);
    TagDef digital;
    digital.name = QStringLiteral("Digital");
    digital.key = QStringLiteral("d");
    digital.colorHex = QStringLiteral("#2A9D8F");
    TagDef wall;
    wall.name = QStringLiteral("Wall art");
    wall.key = QStringLiteral("w");
    // The settings are replaced as a whole, so a copy is changed and written back; building a new
    // AppSettings here would reset everything but the tags.
    AppSettings settings = store().catalogue().settings();
    settings.tags = {digital, wall};
    store().catalogue().setSettings(settings);

    app::FolioCommands folio(recordingOps(), gate);
    app::MainWindow window(store(), folio, app::AppMenuActions{});
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    app::ContentView& view = *window.contentView();
    std::vector<ChangeEntry> news;
    // Takes the first three entries of the log, or fewer when it is shorter.
    for (const ChangeEntry& entry : changeLog())
        if (news.size() < 3) news.push_back(entry);

    // Each row ties the key used to look up and close a sheet to its picture's name and the call
    // that opens it. The lambdas hold `view` and `news` by reference, so both have to outlive the
    // loop.
    const struct {
        app::ShellSheet which;
        const char* file;
        std::function<void()> open;
    } sheets[] = {
        {app::ShellSheet::shortcuts, "shell-sheet-shortcuts.png", [&] { view.showShortcuts(); }},
        {app::ShellSheet::help, "shell-sheet-help.png", [&] { view.showHelp(); }},
        {app::ShellSheet::onboarding, "shell-sheet-welcome.png", [&] { view.showWelcome(); }},
        {app::ShellSheet::whatsNew, "shell-sheet-whats-new.png", [&] { view.showWhatsNew(news); }},
        {app::ShellSheet::cart, "shell-sheet-cart.png", [&] { view.showCart(); }},
    };
    for (const auto& row : sheets) {
        SCOPED_TRACE(row.file);
        row.open();
        ui::Sheet* sheet = view.sheet(row.which);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QApplication::processEvents();
        ASSERT_TRUE(sheet->backdrop());
        const QImage shot = windowWithSheet(window, *sheet);
        ASSERT_TRUE(shot.save(galleryPath(QString::fromLatin1(row.file))));
        // The window behind is dimmed, and the sheet has its edge.
        const QColor corner = shot.pixelColor(shot.width() - 3, shot.height() - 3);
        // The corner pixel, three in from the right and bottom edges, has to lie outside the
        // sheet. Lightness runs from 0 to 255: a background of 240 would need a corner below 220.
        EXPECT_LT(corner.lightness(), ui::colors::windowBackground().lightness() - 20);
        const QImage face = sheet->grab().toImage();
        EXPECT_LT(face.pixelColor(0, face.height() / 2).lightness(), ui::colors::windowBackground().lightness());
        // `sheet` is still read after this call, so closing must hide the sheet without deleting
        // it on the spot. Closing it here also leaves the next row an undimmed window to start
        // from.
        view.closeSheet(row.which);
        EXPECT_FALSE(sheet->isVisible());
    }
}

TEST_F(ShellGalleryTest, DropOverlayPassesClicksAndFollowsItsArea) {
    test::ManualClock clock;  // the fade runs on it
    QWidget target;
    target.resize(520, 320);
    // The overlay is a child of `target` but lives on the stack, so it must be declared after it:
    // it is then destroyed first and detaches itself, where the parent would otherwise delete a
    // stack object.
    ui::DropOverlay overlay(QStringLiteral("Drop JPGs or folders to import"), &target);
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    target.show();
    overlay.setShown(true);
    EXPECT_TRUE(overlay.isVisible());
    clock.advance(100);
    // Halfway through a 200 ms fade the bounds are wide, which leaves room for an easing curve
    // that is not linear.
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
    // The overlay must stay visible until the fade has run its full 200 ms, so it is checked at
    // 190 and again at 200; hiding it at once would fail the first check.
    clock.advance(190);
    EXPECT_TRUE(overlay.isVisible()) << "still fading out";
    clock.advance(10);
    EXPECT_FALSE(overlay.isVisible());
}

}  // namespace
