#include "buy/drawing/PreviewGeometry.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace corvane::buy {
namespace {

TEST(PreviewGeometry, FittedScaleKeepsTheMarginAndNeverFallsBelowOnePointPerInch) {
    struct Row {
        QSizeF area, inches;
        double ppi;
    };
    const Row rows[] = {
        {{1000, 700}, {20, 16}, 40.25},      // height limits: 644 / 16
        {{400, 300}, {30, 20}, 344.0 / 30},  // width limits
        {{1000, 700}, {2000, 2000}, 1},      // a huge design: the floor
        {{40, 40}, {10, 8}, 1},              // an area smaller than its margins
        {{1000, 700}, {0, 16}, 644.0 / 16},  // a side of 0 does not limit
        {{1000, 700}, {0, 0}, 1},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(fittedPointsPerInch(row.area, row.inches), row.ppi) << row.inches.width();
    const QPointF origin = centredOrigin({400, 300}, {30, 20}, 344.0 / 30);
    EXPECT_DOUBLE_EQ(origin.x(), 28);
    EXPECT_NEAR(origin.y(), 35.3333, 1e-4);
}

TEST(PreviewGeometry, CellsArePlacedOnTheCanvasAndHitInIndexOrder) {
    // Two overlapping openings of a 20 × 10 inch area drawn at 10 points per inch from (50, 40).
    const std::vector<QRectF> unit{{0, 0, 0.5, 1}, {0.25, 0, 0.75, 1}};
    const auto cells = placeCells(unit, {20, 10}, {50, 40}, 10);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].rect, QRectF(50, 40, 100, 100));
    EXPECT_EQ(cells[1].rect, QRectF(100, 40, 150, 100));
    EXPECT_EQ(cellAt(cells, {120, 60}), 0);  // in both: the first wins
    EXPECT_EQ(cellAt(cells, {200, 60}), 1);
    EXPECT_EQ(cellAt(cells, {10, 10}), std::nullopt);
}

TEST(PreviewGeometry, PanningMovesOneCellPer280Points) {
    EXPECT_EQ(pannedOffsets({0, 0}, {280, 0}), QPointF(1, 0));
    EXPECT_EQ(pannedOffsets({0.1, -0.2}, {140, -140}), QPointF(0.6, -0.7));
}

TEST(PreviewGeometry, SnapshotScalePutsTheLongerSideAtTheRequestedLength) {
    EXPECT_DOUBLE_EQ(snapshotPointsPerInch({20, 16}, 900), 45);
    EXPECT_DOUBLE_EQ(snapshotPointsPerInch({16, 20}, 1100), 55);
    EXPECT_DOUBLE_EQ(snapshotPointsPerInch({0.5, 0.3}, 900), 900);  // not 1800
    EXPECT_DOUBLE_EQ(snapshotPointsPerInch({5000, 10}, 900), 1);
}

TEST(PreviewGeometry, HideButtonSitsInsideTheTopRightCorner) {
    EXPECT_EQ(liveHideButtonOffset({200, 100}), QPointF(88, -38));
    EXPECT_EQ(liveHideButtonOffset({10, 10}), QPointF(12, -12));
}

TEST(PreviewGeometry, FacePointsMapThroughTheMountToTheTopmostOpening) {
    // A 20 × 10 inch area with a 2 inch mount: the face is 24 × 14 inches.
    const std::vector<QRectF> unit{{0, 0, 0.6, 1}, {0.5, 0, 0.5, 1}};
    EXPECT_EQ(cellAtFacePoint({0, 0}, {20, 10}, 2, unit), std::nullopt);     // on the mount
    EXPECT_EQ(cellAtFacePoint({3.0 / 24, 0.5}, {20, 10}, 2, unit), 0);       // 1 inch into the area
    EXPECT_EQ(cellAtFacePoint({14.0 / 24, 0.5}, {20, 10}, 2, unit), 1);      // in both: the later one
    EXPECT_EQ(cellAtFacePoint({0.5, 0.5}, {0, 10}, 2, unit), std::nullopt);  // no area
}

TEST(PreviewGeometry, DroppedTextsNameADesignAPhotoOrNothing) {
    const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    struct Row {
        QString text;
        PreviewDrop::Kind kind;
    };
    const Row rows[] = {
        {id, PreviewDrop::Kind::photo},
        {id.toLower(), PreviewDrop::Kind::photo},
        {"design:" + id, PreviewDrop::Kind::design},
        {"design:nonsense", PreviewDrop::Kind::invalid},
        {"{" + id + "}", PreviewDrop::Kind::invalid},
        {"Design:" + id, PreviewDrop::Kind::invalid},
        {"", PreviewDrop::Kind::invalid},
        {"file:///tmp/a.jpg", PreviewDrop::Kind::invalid},
    };
    for (const Row& row : rows) {
        const PreviewDrop drop = parsePreviewDrop(row.text);
        EXPECT_EQ(drop.kind, row.kind) << row.text.toStdString();
        if (row.kind != PreviewDrop::Kind::invalid) {
            EXPECT_EQ(drop.id, QUuid(id));
        }
    }
}

TEST(PreviewGeometry, FacesLoseTheirOuterPointAndAHalfButKeepTheirSize) {
    QImage face(200, 100, QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(2);
    face.fill(Qt::red);
    {
        QPainter p(&face);
        p.fillRect(QRectF(0, 0, 100, 1.5), Qt::blue);  // a 3-pixel band along the top edge
    }
    const QImage trimmed = trimmedFace(face);
    EXPECT_EQ(trimmed.size(), face.size());
    EXPECT_EQ(trimmed.devicePixelRatio(), 2);
    EXPECT_GT(QColor(trimmed.pixel(100, 0)).red(), 200);  // the band is cut away (smoothing blurs row 0 a little)
    EXPECT_EQ(QColor(trimmed.pixel(100, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(trimmed.pixel(100, 50)), QColor(Qt::red));

    QImage tiny(6, 6, QImage::Format_ARGB32_Premultiplied);
    tiny.setDevicePixelRatio(2);
    tiny.fill(Qt::blue);
    EXPECT_EQ(trimmedFace(tiny), tiny);  // 3 points: untouched
}

}  // namespace
}  // namespace corvane::buy
