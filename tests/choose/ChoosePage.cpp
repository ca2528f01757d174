#include "ChoosePage.h"

#include "choose/ChooseView.h"
#include "choose/PhotoCellView.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "support/TestPaths.h"
#include "ui/section/MenuCommands.h"
#include "ui/thumbs/ThumbnailLoader.h"
#include "store/FolioDocument.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <iostream>

#include <gtest/gtest.h>

namespace corvane::test {

ChoosePage::ChoosePage(store::FolioDocument& store, platform::Prompter& prompter, ImageFiles imageFiles)
    : images(50, 64 << 20, std::move(imageFiles)) {
    for (const auto& [id, title] : {std::pair{ui::commands::zoomIn, "Zoom In"}, {ui::commands::zoomOut, "Zoom Out"}})
        commands.declare({id, QString::fromLatin1(title), {}});
    commands.setSignedIn(true);
    commands.setActiveSection(ui::AppSection::choose);
    context = std::make_unique<ui::SectionContext>(
        ui::SectionContext{ui::AppSection::choose, store, store.photoLibrary(), store.orderBook(), store.catalogue(),
                           store.preferences(), store.audioDuration(), images, prompter, files,
                           [] { return platform::ScreenDirectory::screens(); }, commands, shell});
}

ChoosePage::~ChoosePage() {
    window.reset();
    images.waitForLoads();
}

void ChoosePage::setPhotosWithPictures(store::FolioDocument& store, const QString& folder, int count) {
    QDir().mkpath(folder);
    std::vector<ImageItem> items;
    for (int i = 0; i < count; ++i) {
        ImageItem p;
        p.filename = QStringLiteral("IMG_%1.jpg").arg(1000 + i);
        p.thumbnailPath = folder + QStringLiteral("/%1.jpg").arg(i);
        p.displayPath = p.thumbnailPath;
        p.decision = Decision::yes;
        QImage picture(240, i % 3 ? 160 : 300, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor::fromHsv((i * 37) % 360, 90, 200));
        painter.setBrush(QColor::fromHsv((i * 37 + 180) % 360, 120, 160));
        painter.drawEllipse(picture.rect().adjusted(60, 40, -60, -30));
        painter.end();
        picture.save(p.thumbnailPath, "JPEG", 85);
        items.push_back(p);
    }
    store.photoLibrary().setItems(std::move(items));
}

TagDef ChoosePage::markPhotos(store::FolioDocument& store, std::size_t blackAndWhite) {
    const TagDef print = store.photoLibrary().addFolioTag(QStringLiteral("Print"));
    TagDef bride;
    bride.name = QStringLiteral("Bride");
    bride.key = QStringLiteral("b");
    bride.colorHex = QStringLiteral("#D94F8C");
    store.catalogue().editSettings([&](AppSettings& s) { s.tags = {bride}; });
    std::vector<ImageItem> items = store.photoLibrary().items();
    items[1].isFavorite = true;
    items[2].tagIDs = {bride.id, print.id};
    items[blackAndWhite].blackAndWhite = true;
    store.photoLibrary().setItems(std::move(items));
    return bride;
}

QString ChoosePage::galleryPath(const QString& name) { return corvane::test::galleryPath(name); }

choose::ChooseView& ChoosePage::open(QSize size) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new choose::ChooseView(*context, window.get());
    layout->addWidget(view);
    window->resize(size);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *view;
}

void ChoosePage::settle() {
    for (int i = 0; i < 5; ++i) {
        images.waitForLoads();
        QApplication::processEvents();
    }
    // The loader announces what arrived once a frame.
    if (view) {
        EXPECT_TRUE(waitUntil([this] {
            view->thumbnails().waitForLoads();
            QApplication::processEvents();
            return !view->thumbnails().isLoading();
        })) << "thumbnails still loading";
    }
    QApplication::processEvents();
}

void ChoosePage::snapshot(const QString& name) {
    settle();
    const QString path = galleryPath(name);
    ASSERT_TRUE(window->grab().save(path));
    std::cout << "wrote " << path.toStdString() << '\n';
}

void ChoosePage::typeKey(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key);
    QApplication::processEvents();
}

void ChoosePage::clickCell(choose::PhotoCellView* view, int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->geometryOf(row).square.center().toPoint());
}

}  // namespace corvane::test
