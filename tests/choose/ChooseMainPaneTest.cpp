// The Choose main pane around its comparison view (a stand-in here): grid or comparison by what is
// compared, the history buttons only while there is history, and the watermark following its preference
// and the company name at once.
#include "ChooseFixture.h"
#include "choose/ChooseMainPane.h"
#include "store/FolioDocument.h"
#include "render/display/WatermarkOverlay.h"
#include "ui/CapsuleButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ChooseMainPane;

class ChooseMainPaneTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        setPhotos({"a", "b", "c", "d"});
        grid = new QWidget;
        pane = std::make_unique<ChooseMainPane>(choose(), store().catalogue(), store().preferences(), grid,
                                                [this](choose::CompareViewConfig c) {
                                                    config = std::move(c);
                                                    ++built;
                                                    auto view = std::make_unique<QWidget>();
                                                    standIn = view.get();
                                                    return view;
                                                });
        pane->resize(900, 600);
        pane->show();
    }
    void TearDown() override {
        pane.reset();
        ChooseTest::TearDown();
    }

    /// Where `content` lies in the pane.
    QRect placeOf(const QWidget* content) const { return QRect(content->mapTo(pane.get(), QPoint()), content->size()); }

    std::unique_ptr<ChooseMainPane> pane;
    QWidget* grid = nullptr;
    QPointer<QWidget> standIn;
    choose::CompareViewConfig config;
    int built = 0;
};

TEST_F(ChooseMainPaneTest, GridWhileNothingIsComparedAndTheComparisonOtherwise) {
    EXPECT_TRUE(pane->showsGrid());
    EXPECT_EQ(pane->compareView(), standIn.data());
    EXPECT_FALSE(standIn->isVisible());
    compareNames("a");
    EXPECT_FALSE(pane->showsGrid());
    EXPECT_TRUE(standIn->isVisible());
    EXPECT_TRUE(pane->watermark()->isVisible());
    choose().clearComparison();
    EXPECT_TRUE(pane->showsGrid());
}

TEST_F(ChooseMainPaneTest, TheComparisonHighlightsNarrowsAndClears) {
    EXPECT_FALSE(config.interactive);
    EXPECT_TRUE(config.allowsHighlight);
    EXPECT_FALSE(config.isCustomerDisplay);
    EXPECT_EQ(config.background, QColor::fromRgbF(0.93f, 0.49f, 0.36f, 0.18f));
    EXPECT_DOUBLE_EQ(config.bwContrast, store().catalogue().settings().bwContrast);
    ASSERT_TRUE(config.onDoubleClick && config.onBackgroundTap);
    compareNames("a b c");
    choose().handleStripClick(id("c"), choose().shownIDs(), choose::ClickKind::toggle);
    config.onDoubleClick(id("b"));
    EXPECT_EQ(names(compare().ids()), "b");
    EXPECT_EQ(choose().selectionAnchor(), id("b"));
    config.onBackgroundTap();
    EXPECT_TRUE(compare().ids().empty());
    EXPECT_EQ(choose().selectionAnchor(), std::nullopt);
    EXPECT_TRUE(pane->showsGrid());

    // A new contrast is built into a new view, shown where the old one was.
    compareNames("a b");
    store().catalogue().editSettings([](AppSettings& s) { s.bwContrast = 1.4; });
    EXPECT_EQ(built, 2);
    EXPECT_DOUBLE_EQ(config.bwContrast, 1.4);
    EXPECT_EQ(pane->compareView(), standIn.data());
    EXPECT_TRUE(standIn->isVisible());
    store().catalogue().editSettings([](AppSettings& s) { s.companyName = QStringLiteral("Lumen"); });
    EXPECT_EQ(built, 2);
}

TEST_F(ChooseMainPaneTest, HistoryButtonsShowWhileThereIsHistory) {
    ui::CapsuleButton* back = pane->backButton();
    ui::CapsuleButton* forward = pane->forwardButton();
    EXPECT_FALSE(pane->showsHistory());
    EXPECT_EQ(back->text(), "Previous");
    EXPECT_EQ(back->toolTip(), "Go back to the previous comparison");
    EXPECT_TRUE(back->symbolFirst());
    EXPECT_EQ(forward->text(), "Next");
    EXPECT_EQ(forward->toolTip(), "Go forward to the next comparison");
    EXPECT_FALSE(forward->symbolFirst());

    compareNames("a b");
    compareNames("a b c");
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(forward->isVisible());
    EXPECT_EQ(back->geometry().topLeft(), QPoint(10, 6));

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(names(compare().ids()), "a b");
    EXPECT_FALSE(back->isVisible());
    ASSERT_TRUE(forward->isVisible());
    EXPECT_EQ(forward->geometry().topLeft(), QPoint(10, 6));
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(names(compare().ids()), "a b c");

    // The history outlives the comparison: the grid comes back with the buttons over it.
    choose().clearComparison();
    EXPECT_TRUE(pane->showsGrid());
    EXPECT_TRUE(back->isVisible());
    compareNames("c d");
    choose().goBackInComparisons();
    ASSERT_TRUE(back->isVisible() && forward->isVisible());
    EXPECT_EQ(forward->geometry().left(), back->geometry().right() + 1 + 6);
    choose().reset();
    EXPECT_FALSE(pane->showsHistory());
}

TEST_F(ChooseMainPaneTest, HistoryButtonsCoverNoPhotoAndMoveNone) {
    const QRect gridAlone = placeOf(grid);
    compareNames("a b");
    compareNames("a b c");
    ASSERT_TRUE(standIn);
    const QRect comparisonAlone = placeOf(standIn);
    compareNames("c d");
    choose().goBackInComparisons();
    ASSERT_TRUE(pane->backButton()->isVisible() && pane->forwardButton()->isVisible());
    // Over the comparison, then over the grid that comes back once it is cleared.
    for (const bool comparing : {true, false}) {
        SCOPED_TRACE(comparing ? "comparison" : "grid");
        if (!comparing) choose().clearComparison();
        ASSERT_EQ(pane->showsGrid(), !comparing);
        const QRect content = comparing ? placeOf(standIn) : placeOf(grid);
        EXPECT_EQ(content, comparing ? comparisonAlone : gridAlone) << "the content holds still";
        for (const ui::CapsuleButton* button : {pane->backButton(), pane->forwardButton()})
            EXPECT_FALSE(button->geometry().intersects(content)) << button->text().toStdString();
    }
}

TEST_F(ChooseMainPaneTest, WatermarkFollowsItsPreferenceAndTheCompanyName) {
    compareNames("a b");
    display::WatermarkOverlay* watermark = pane->watermark();
    ASSERT_NE(watermark, nullptr);
    EXPECT_FALSE(watermark->isOn());
    prefs().setValue(QString::fromLatin1(display::watermarkPreferenceKey), true);
    EXPECT_TRUE(watermark->isOn());
    struct Row {
        const char* companyName;
        const char* text;
    };
    for (const Row& row :
         {Row{"", "Copyright"}, Row{" \t ", "Copyright"}, Row{"  Lumen Studio\t", "Copyright Lumen Studio"}}) {
        store().catalogue().editSettings([&](AppSettings& s) { s.companyName = QString::fromUtf8(row.companyName); });
        EXPECT_EQ(watermark->text(), QString::fromUtf8(row.text)) << row.companyName;
    }
    EXPECT_TRUE(watermark->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace corvane::test
