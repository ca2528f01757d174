// The comparison's geometry and keys as plain functions: the grid shapes for landscape, portrait and square
// photos, the slots of a 1000 × 640 view, the magnification and the pan limits of a drag, the zoom label and
// the controls' ends, and the order of the key rules.
#include "choose/compare/CompareKeys.h"
#include "choose/compare/CompareLayout.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::choose;

TEST(CompareLayoutTest, GridShapeMakesThePhotosLargest) {
    struct Row {
        double aspect;
        int count;
        GridShape shape;
    };
    const double landscape = 1.5, portrait = 2.0 / 3.0, square = 1.0;
    const Row rows[] = {
        {landscape, 0, {1, 1}}, {landscape, 1, {1, 1}},  {landscape, 2, {2, 1}},  {landscape, 3, {2, 2}},
        {landscape, 4, {2, 2}}, {landscape, 5, {3, 2}},  {landscape, 6, {3, 2}},  {landscape, 7, {3, 3}},
        {landscape, 9, {3, 3}}, {landscape, 10, {4, 3}}, {landscape, 12, {4, 3}}, {portrait, 2, {2, 1}},
        {portrait, 3, {3, 1}},  {portrait, 4, {4, 1}},   {portrait, 5, {3, 2}},   {portrait, 6, {3, 2}},
        {portrait, 7, {4, 2}},  {portrait, 8, {4, 2}},   {portrait, 9, {5, 2}},   {portrait, 10, {5, 2}},
        {portrait, 11, {6, 2}}, {portrait, 12, {6, 2}},  {square, 3, {3, 1}},     {square, 4, {2, 2}},
    };
    for (const Row& row : rows) {
        const GridShape shape = compareGridShape(row.count, 1.6, row.aspect);
        EXPECT_EQ(shape, row.shape) << "aspect " << row.aspect << ", " << row.count << " photos: got " << shape.columns
                                    << "x" << shape.rows;
    }
    // A canvas too flat for any photo row: one column of n rows.
    EXPECT_EQ(compareGridShape(400, 50, 1.5), (GridShape{1, 400}));
}

TEST(CompareLayoutTest, ScreenAndPhotoAspects) {
    EXPECT_DOUBLE_EQ(compareScreenAspect({1920, 1200}), 1.6);
    EXPECT_DOUBLE_EQ(compareScreenAspect({}), 1.6);
    EXPECT_DOUBLE_EQ(compareScreenAspect({100, 0}), 1.6);
    EXPECT_DOUBLE_EQ(compareScreenAspect({100, 1000}), 0.2);
    // Unreadable images and empty sizes do not count; none counting gives 1.
    EXPECT_DOUBLE_EQ(averagePhotoAspect({{300, 200}, {}, {200, 300}, {0, 100}}), (1.5 + 2.0 / 3.0) / 2);
    EXPECT_DOUBLE_EQ(averagePhotoAspect({{}, {10, -1}}), 1.0);
}

TEST(CompareLayoutTest, TwoLandscapePhotosInAThousandBySixForty) {
    const auto slots = compareSlots({0, 0, 1000, 640}, {2, 1}, {{3000, 2000}, {1500, 1000}}, 17, 14);
    ASSERT_EQ(slots.size(), 2u);
    for (const CompareSlot& slot : slots) {
        EXPECT_DOUBLE_EQ(slot.slot.width(), 489);
        EXPECT_DOUBLE_EQ(slot.slot.height(), 624);
        EXPECT_DOUBLE_EQ(slot.frame.width(), 489);
        EXPECT_DOUBLE_EQ(slot.frame.height(), 326);
        // Frame and caption are centred in the slot, 2 points apart.
        EXPECT_DOUBLE_EQ(slot.frame.top() - slot.slot.top(), (624 - (326 + 2 + 14)) / 2.0);
        EXPECT_DOUBLE_EQ(slot.caption.top(), slot.frame.bottom() + 2);
    }
    EXPECT_DOUBLE_EQ(slots[0].slot.left(), 8);
    EXPECT_DOUBLE_EQ(slots[1].slot.left(), 8 + 489 + 6);
}

TEST(CompareLayoutTest, SlotsFillTheLastRowAndFallBackToTheRoom) {
    // Three photos on a 2 × 2 grid: the fourth slot is empty. The unreadable second photo takes its room.
    const auto slots = compareSlots({0, 0, 500, 400}, {2, 2}, {{300, 200}, {}, {200, 300}}, 17, 14);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[3].index, -1);
    EXPECT_EQ(slots[1].frame.size(), QSizeF(slots[1].slot.width(), slots[1].slot.height() - 17));
    // A portrait photo is fitted by its height.
    EXPECT_DOUBLE_EQ(slots[2].frame.height(), slots[2].slot.height() - 17);
    // A narrow frame still gets a 60-point caption.
    const auto narrow = compareSlots({0, 0, 56, 400}, {1, 1}, {{100, 1000}}, 17, 14);
    EXPECT_LT(narrow[0].frame.width(), 60);
    EXPECT_DOUBLE_EQ(narrow[0].caption.width(), 60);
    // No photo: one empty slot.
    EXPECT_EQ(compareSlots({0, 0, 100, 100}, {1, 1}, {}, 17, 14).size(), 1u);
}

TEST(CompareLayoutTest, MagnificationAndPanLimits) {
    const QRectF frame(100, 100, 200, 100);
    EXPECT_EQ(magnifiedFrame(frame, 1, {}), frame);
    EXPECT_EQ(magnifiedFrame(frame, 2, {}), QRectF(0, 50, 400, 200));
    EXPECT_EQ(magnifiedFrame(frame, 2, {0.25, -0.25}), QRectF(100, 0, 400, 200));

    struct Row {
        double zoom;
        QPointF base, translation, pan;
    };
    const Row rows[] = {
        {2, {0, 0}, {100, 50}, {0.25, 0.25}},         // 100 / (200 × 2), 50 / (100 × 2)
        {2, {0, 0}, {5000, -5000}, {0.25, -0.25}},    // held at ±0.25: the left edge meets the frame's
        {2, {0.1, 0}, {-40, 0}, {0.0, 0}},            // from a pan already made
        {4, {0, 0}, {10000, 10000}, {0.375, 0.375}},  // ±0.375 at 4
        {4, {0, 0}, {200, -100}, {0.25, -0.25}},      // 200 / (200 × 4)
        {1, {0, 0}, {100, 100}, {0, 0}},              // no room at all at 1
    };
    for (const Row& row : rows) {
        const QPointF pan = draggedPan(row.base, row.translation, frame.size(), row.zoom);
        EXPECT_NEAR(pan.x(), row.pan.x(), 1e-12) << "zoom " << row.zoom;
        EXPECT_NEAR(pan.y(), row.pan.y(), 1e-12) << "zoom " << row.zoom;
    }
    EXPECT_DOUBLE_EQ(panLimit(2), 0.25);
    EXPECT_DOUBLE_EQ(panLimit(4), 0.375);
    EXPECT_EQ(draggedPan({0.1, 0.1}, {50, 50}, {}, 2), QPointF(0.1, 0.1));
    // The magnified photo still covers its frame at the limits.
    for (const double zoom : {1.5, 2.0, 3.0, 4.0}) {
        const QRectF shown = magnifiedFrame(frame, zoom, draggedPan({}, {1e6, -1e6}, frame.size(), zoom));
        EXPECT_TRUE(shown.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(frame)) << zoom;
    }
}

TEST(CompareLayoutTest, ZoomLabelAndControlEnds) {
    struct Row {
        double zoom;
        const char* label;
        bool out, in;
    };
    const Row rows[] = {
        {1.0, "", false, true},      {1.005, "", false, true},  {1.5, "150%", true, true},   {2.0, "200%", true, true},
        {2.995, "299%", true, true}, {3.0, "300%", true, true}, {3.99, "399%", true, false}, {4.0, "400%", true, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(zoomLabelText(row.zoom), QString::fromLatin1(row.label)) << row.zoom;
        EXPECT_EQ(canZoomOut(row.zoom), row.out) << row.zoom;
        EXPECT_EQ(canZoomIn(row.zoom), row.in) << row.zoom;
    }
}

TEST(CompareLayoutTest, KeyRulesInTheirOrder) {
    TagDef keyB;
    keyB.id = QUuid::createUuid();
    keyB.name = QStringLiteral("Best");
    keyB.key = QStringLiteral("B");
    TagDef noKey;
    noKey.id = QUuid::createUuid();
    noKey.name = QStringLiteral("None");
    TagDef secondB = keyB;
    secondB.id = QUuid::createUuid();
    const std::vector<TagDef> tags{noKey, keyB, secondB};

    using A = CompareKeyAction;
    struct Row {
        int key;
        const char* text;
        bool quickTag, targets;
        A action;
        bool handled;
    };
    const Row rows[] = {
        {Qt::Key_Escape, "", true, true, A::none, false},  // the open panel takes every key
        {Qt::Key_1, "1", true, true, A::none, false},         {Qt::Key_Q, "q", false, false, A::openQuickTag, true},
        {Qt::Key_Q, "Q", false, true, A::openQuickTag, true}, {Qt::Key_Plus, "+", false, false, A::zoomIn, true},
        {Qt::Key_Equal, "=", false, false, A::zoomIn, true},  {Qt::Key_Minus, "-", false, false, A::zoomOut, true},
        {Qt::Key_0, "0", false, false, A::resetZoom, true},   {Qt::Key_Escape, "\x1b", false, false, A::clear, true},
        {Qt::Key_1, "1", false, false, A::none, false},  // nothing to decide
        {Qt::Key_F, "f", false, false, A::none, false},       {Qt::Key_B, "b", false, false, A::none, false},
        {Qt::Key_1, "1", false, true, A::decide, true},       {Qt::Key_3, "3", false, true, A::decide, true},
        {Qt::Key_F, "f", false, true, A::favourite, true},    {Qt::Key_F, "F", false, true, A::favourite, true},
        {Qt::Key_B, "b", false, true, A::tag, true},          {Qt::Key_B, "B", false, true, A::tag, true},
        {Qt::Key_Shift, "", false, true, A::none, false},  // no characters: no tag, not even the keyless one
        {Qt::Key_K, "k", false, true, A::none, false},        {Qt::Key_Left, "", false, true, A::none, false},
    };
    for (const Row& row : rows) {
        const CompareKeyRule rule =
            compareKeyRule({row.key, QString::fromLatin1(row.text)}, row.quickTag, row.targets, tags);
        EXPECT_EQ(rule.action, row.action) << "key " << row.key << " text " << row.text;
        EXPECT_EQ(rule.handled, row.handled) << "key " << row.key << " text " << row.text;
    }
    EXPECT_EQ(compareKeyRule({Qt::Key_2, "2"}, false, true, tags).decision, Decision::maybe);
    // The first tag with the letter wins.
    EXPECT_EQ(compareKeyRule({Qt::Key_B, "B"}, false, true, tags).tagID, keyB.id);
}

}  // namespace
}  // namespace corvane::test
