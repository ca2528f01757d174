// The Choose filmstrip as it paints and repaints: a change of the comparison repaints only the cells whose
// outline or badge changed, a decision key goes from one photo to the next without the grid in between,
// and a scroll through the whole strip touches files only off the main thread.
#include "ChooseFixture.h"
#include "ChoosePage.h"
#include "choose/ChooseMainPane.h"
#include "choose/ChooseView.h"
#include "choose/PhotoCellView.h"
#include "support/CountedImageFiles.h"
#include "ui/photos/FilteredPhotoModel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

/// The region a widget painted since it was last cleared.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class PhotoCellViewTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        page = std::make_unique<ChoosePage>(store(), prompter, files.files());
        ChoosePage::setPhotosWithPictures(store(), dataRoot() + QStringLiteral("/thumbs"), 40);
    }
    void TearDown() override {
        page.reset();
        ChooseTest::TearDown();
    }
    QUuid photoAt(int row) const { return page->view->photoModel().photo(row).id; }
    QRect cellRect(int row) const { return page->view->strip()->visualRect(page->view->photoModel().index(row, 0)); }

    CountedImageFiles files;
    std::unique_ptr<ChoosePage> page;
};

TEST_F(PhotoCellViewTest, AComparisonChangeRepaintsOnlyTheCellsItChanges) {
    choose::ChooseView& view = page->open();
    page->settle();
    PaintedRegion painted(view.strip()->viewport());

    view.controller().showOnly(photoAt(2));
    page->settle();
    EXPECT_FALSE(painted.region.isEmpty());
    EXPECT_TRUE((painted.region - cellRect(2)).isEmpty()) << "the newly compared cell alone";

    painted.region = {};
    view.controller().compare().setIDs({photoAt(5), photoAt(2)});
    page->settle();
    EXPECT_TRUE((painted.region - (QRegion(cellRect(2)) + cellRect(5))).isEmpty()) << "both badges changed";
    EXPECT_TRUE(painted.region.intersects(cellRect(2)) && painted.region.intersects(cellRect(5)));

    painted.region = {};
    view.controller().compare().setIDs({photoAt(5), photoAt(2)});
    page->settle();
    EXPECT_TRUE(painted.region.isEmpty()) << "nothing changed";
}

TEST_F(PhotoCellViewTest, ADecisionKeyGoesToTheNextPhotoWithoutTheGridInBetween) {
    choose::ChooseView& view = page->open();
    ChoosePage::clickCell(view.strip(), 3);
    page->settle();
    auto* content = view.mainPane()->findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    int pageChanges = 0;
    QObject::connect(content, &QStackedWidget::currentChanged, content, [&] { ++pageChanges; });
    const QUuid decided = photoAt(3);
    const QUuid next = photoAt(4);

    page->typeKey(Qt::Key_2);
    QApplication::processEvents();

    EXPECT_EQ(view.controller().compare().ids(), std::vector<QUuid>{next});
    EXPECT_EQ(view.photoModel().rowOf(decided), -1) << "maybe leaves the yes photos";
    EXPECT_EQ(pageChanges, 0);
    EXPECT_FALSE(view.showsGrid());
}

TEST_F(PhotoCellViewTest, ScrollingTheStripEndToEndTouchesFilesOnlyOffTheMainThread) {
    std::vector<ImageItem> items = store().photoLibrary().items();
    // A lost thumbnail is rebuilt from its display copy; one without either keeps its placeholder.
    QFile::remove(items[6].thumbnailPath);
    items[6].displayPath = items[7].thumbnailPath;
    items[9].thumbnailPath = dataRoot() + QStringLiteral("/thumbs/gone.jpg");
    items[9].displayPath = dataRoot() + QStringLiteral("/thumbs/gone too.jpg");
    store().photoLibrary().setItems(items);
    choose::ChooseView& view = page->open({900, 400});
    QScrollBar* bar = view.strip()->verticalScrollBar();
    for (int y = 0; y <= bar->maximum() + 60; y += 60) {
        bar->setValue(y);
        view.strip()->viewport()->repaint();
        page->settle();
    }
    EXPECT_GT(files.elsewhere(), 40);
    EXPECT_EQ(files.onMainThread(), 0);
}

}  // namespace
}  // namespace corvane::test
