// The thumbnail cell of the Show and Buy grids: its states as drawn (golden) and the short labels of its compact
// tag chips.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "ui/photos/ThumbnailCell.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TagDef tag(const char* name, std::optional<QString> colour) {
    TagDef t;
    t.name = QString::fromUtf8(name);
    t.colorHex = std::move(colour);
    return t;
}

TEST(ThumbnailCellPicture, statesOfTheCell) {
    const QImage landscape = landscapePhoto(300);
    const QImage portrait = portraitPhoto(300);
    const auto cells = [&](QPainter& painter) {
        struct Cell {
            ImageItem item;
            QImage picture;
            ui::ThumbnailCellLook look;
        };
        std::vector<Cell> cells(6);
        cells[0].picture = landscape;  // cropped to fill, nothing else
        cells[1].item.isFavorite = true;
        cells[1].item.blackAndWhite = true;
        cells[1].picture = portrait;
        cells[1].look.bwContrast = 1.3;
        cells[2].item.decision = Decision::yes;
        cells[2].picture = landscape;
        cells[2].look.showDecisionBadge = true;
        cells[2].look.tags = {tag("Wall", QStringLiteral("#D9534F")), tag("Album", std::nullopt),
                              tag("Odd", QStringLiteral("#12"))};
        cells[3].item.decision = Decision::no;
        cells[3].picture = portrait;
        cells[3].look.showDecisionBadge = true;
        cells[3].look.compactTags = true;
        cells[3].look.tags = {tag("family portrait", QStringLiteral("#2E86C1")),
                              tag("kids", QStringLiteral("#27AE60"))};
        cells[4].item.decision = Decision::maybe;  // badge off: no badge
        cells[4].picture = landscape;
        cells[5].item.isFavorite = true;  // still loading: placeholder and spinner, never grey
        cells[5].item.blackAndWhite = true;
        cells[5].look.showDecisionBadge = true;
        cells[5].item.decision = Decision::maybe;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRectF rect(10 + double(i % 3) * 130, 10 + double(i / 3) * 130, 120, 120);
            ui::paintThumbnailCell(painter, rect, cells[i].item, cells[i].picture, cells[i].look, 0.25);
        }
    };
    EXPECT_TRUE(matchesGolden(QStringLiteral("show-thumbnail-cells"), QSize(400, 270), cells, withText));
}

TEST(ThumbnailCell, compactTagLabels) {
    struct Row {
        const char* name;
        const char* label;
    };
    const std::vector<Row> rows{
        {"d", "D"},
        {"   ", ""},
        {"", ""},
        {"family portrait", "FT"},  // first and last letters of the whole name, not initials
        {"  wall art\t", "WT"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89\xC3\x89"},  // accented letters count as one
        {"e\xCC\x81"
         "cole",
         "\xC3\x89"
         "E"},  // a letter with a combining accent is one
        {"\xF0\x9F\x91\xAA kids",
         "\xF0\x9F\x91\xAA"
         "S"},  // an emoji is one character
    };
    for (const Row& row : rows) {
        const QString label = ui::compactTagLabel(QString::fromUtf8(row.name));
        EXPECT_EQ(label.normalized(QString::NormalizationForm_C), QString::fromUtf8(row.label)) << row.name;
    }
}

}  // namespace
}  // namespace corvane::test
