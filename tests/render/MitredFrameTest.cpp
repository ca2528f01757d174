// The mitred moulding: tile sizes and counts, the border's minimum, sides that are empty, mirroring.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "render/MitredFrame.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace corvane;
using namespace corvane::test;

TEST(MitredFrame, tileExamples) {
    struct Row {
        const char* what;
        QSize swatch;
        double border;
        double side;
        double tile;
        int tiles;
    } rows[] = {
        {"a square swatch gives tiles b long", {48, 48}, 10, 95, 10, 10},
        {"an exact multiple starts no tile at the far corner", {48, 48}, 10, 100, 10, 10},
        {"a 4:1 swatch gives tiles 4b long", {160, 40}, 12, 100, 48, 3},
        {"a portrait swatch counts its longer side along the moulding", {40, 160}, 12, 100, 48, 3},
        {"a border of 0.4 is drawn 1 point wide", {48, 48}, 0.4, 5, 1, 5},
        {"a border of 0 too", {160, 40}, 0, 9, 4, 3},
        {"a side of length 0 has no tiles", {48, 48}, 10, 0, 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const MitredFrame frame{QImage(row.swatch, QImage::Format_RGB32), {200, 100}, row.border};
        EXPECT_DOUBLE_EQ(frame.tileLength(), row.tile);
        EXPECT_EQ(frame.tileCount(row.side), row.tiles);
    }
    EXPECT_EQ((MitredFrame{QImage(), {100, 100}, 10}.tileLength()), 0);
}

TEST(MitredFrame, drawsOnlyTheRingAndSidesOfLengthZeroDrawNothing) {
    const QImage swatch = mouldingSwatch(64, 16);
    const QColor backdrop(236, 232, 226);
    const QImage ring = renderPicture({120, 100}, 1, [&](QPainter& p) {
        paintMitredFrame(p, QRectF(10, 10, 100, 80), MitredFrame{swatch, {100, 80}, 12}, {});
    });
    EXPECT_EQ(ring.pixelColor(60, 50), backdrop);  // the inside stays as it was
    EXPECT_EQ(ring.pixelColor(5, 50), backdrop);   // and so does the outside
    for (QPoint p : {QPoint(60, 14), QPoint(60, 85), QPoint(14, 50), QPoint(105, 50)})
        EXPECT_NE(ring.pixelColor(p), backdrop) << p.x() << "," << p.y();

    // A frame 0 high: its left and right sides draw nothing, while the top and bottom sides still draw.
    const QImage flat = renderPicture({120, 40}, 1, [&](QPainter& p) {
        paintMitredFrame(p, QRectF(10, 20, 100, 0), MitredFrame{swatch, {100, 0}, 12}, {});
    });
    EXPECT_NE(flat.pixelColor(60, 25), backdrop);
    EXPECT_NE(flat.pixelColor(60, 14), backdrop);
    const QImage nothing = renderPicture({40, 40}, 1, [&](QPainter& p) {
        paintMitredFrame(p, QRectF(0, 0, 40, 40), MitredFrame{QImage(), {40, 40}, 8}, {});
    });
    EXPECT_EQ(nothing, renderPicture({40, 40}, 1, [](QPainter&) {}));
}

TEST(MitredFrame, mirroringTurnsEveryOddTile) {
    // A long side of square tiles: with mirroring off, tiles 0 and 1 look alike; with it on, tile 1 is
    // tile 0 turned left to right.
    const QImage swatch = mouldingSwatch(40, 40);
    auto top = [&](bool mirror) {
        return renderPicture({200, 100}, 1, [&](QPainter& p) {
            paintMitredFrame(p, QRectF(0, 0, 200, 100), MitredFrame{swatch, {200, 100}, 20},
                             RenderContext{1, mirror, 0});
        });
    };
    const QImage plain = top(false), mirrored = top(true);
    // Compare rows inside the side's straight part: tile 1 spans x 20…40, tile 2 x 40…60.
    for (int y = 4; y < 16; ++y) {
        for (int k = 1; k < 18; ++k) {
            EXPECT_EQ(plain.pixel(20 + k, y), plain.pixel(40 + k, y));
            EXPECT_NEAR(qGray(mirrored.pixel(20 + k, y)), qGray(mirrored.pixel(59 - k, y)), 2);
        }
    }
    EXPECT_NE(plain, mirrored);
}

TEST(MitredFrame, golden) {
    // Square and 4:1 swatches, mirrored (left) and not (right); the bottom side runs turned by half a turn.
    for (const auto& [name, swatch] : {std::pair{QStringLiteral("moulding-square"), mouldingSwatch(48, 48)},
                                       std::pair{QStringLiteral("moulding-4to1"), mouldingSwatch(160, 40)}}) {
        EXPECT_TRUE(matchesGolden(
            name, {250, 120},
            [&](QPainter& p) {
                paintMitredFrame(p, QRectF(5, 5, 115, 110), MitredFrame{swatch, {115, 110}, 14},
                                 RenderContext{1, true, 0});
                paintMitredFrame(p, QRectF(130.5, 5, 115, 110), MitredFrame{swatch, {115, 110}, 14},
                                 RenderContext{1, false, 0});
            },
            shapesOnly));
    }
}
