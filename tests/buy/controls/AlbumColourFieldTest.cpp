// The album colour chooser: which colour the button shows, how the list groups colours by material, how a
// swatch is filled, and that a row click reports the colour and closes the list without the field writing
// anything on its own.
#include "buy/controls/AlbumColourField.h"

#include "support/TestEnvironment.h"
#include "ui/Popover.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Clears the texture so that a swatch is painted from the hex unless a test names a file itself.
AlbumColour colour(const QString& name, const QString& material, const QString& hex = QStringLiteral("#112233")) {
    AlbumColour c;
    c.name = name;
    c.material = material;
    c.hex = hex;
    c.texture.clear();
    return c;
}

TEST(AlbumColourFieldTest, ShownColourFallsBackToFirstThenGrey) {
    const std::vector<AlbumColour> list{colour("Black", "Leather"), colour("Red", "Leather")};
    struct Row {
        std::vector<AlbumColour> colours;
        std::optional<QUuid> selection;
        QString name;
    };
    // A selection counts only while its colour is in the list: a random id falls back to the first
    // colour just as no selection does, and an empty list yields the dash even with an id.
    const std::vector<Row> rows{
        {list, list[1].id, "Red"},
        {list, std::nullopt, "Black"},
        {list, QUuid::createUuid(), "Black"},
        {{}, list[0].id, "—"},
    };
    for (const Row& row : rows) {
        const AlbumColour shown = buy::shownColour(row.colours, row.selection);
        EXPECT_EQ(shown.name, row.name);
    }
    // The stand-by colour is complete enough to draw: it has a hex and a material, and no texture
    // that would have to be loaded.
    const AlbumColour fallback = buy::shownColour({}, std::nullopt);
    EXPECT_EQ(fallback.hex, "#888888");
    EXPECT_EQ(fallback.material, "Cloud Leatherette");
    EXPECT_TRUE(fallback.code.isEmpty() && fallback.texture.isEmpty());
}

TEST(AlbumColourFieldTest, MaterialsInFirstOccurrenceOrderWithEmptyAsOwnGroup) {
    // "C" joins the group "A" opened, while "linen" gets its own because materials are compared
    // with case. The colour without a material forms a group too, so it is not lost from the list.
    const std::vector<AlbumColour> list{colour("A", "Linen"), colour("B", "Leather"), colour("C", "Linen"),
                                        colour("D", ""), colour("E", "linen")};
    EXPECT_EQ(buy::colourMaterials(list), (std::vector<QString>{"Linen", "Leather", "", "linen"}));
}

// Needs a data root of its own, since the texture is written to disk.
class AlbumColourSwatchTest : public IsolatedTest {};

TEST_F(AlbumColourSwatchTest, TextureElseHexElseGrey) {
    // Its hex is red and its texture blue, so a blue centre proves the file was used.
    AlbumColour textured = colour("Oak", "Wood", "#FF0000");
    textured.texture = QStringLiteral("oak.png");
    QImage texture(4, 4, QImage::Format_ARGB32);
    texture.fill(QColor(0, 0, 255));
    // A texture is a bare file name, looked up in this folder under the data root.
    QDir().mkpath(dataRoot() + "/albumSwatches");
    ASSERT_TRUE(texture.save(dataRoot() + "/albumSwatches/oak.png"));
    AlbumColour missing = colour("Gone", "Wood", "#00FF00");
    // No such file is written, so the painter has to fall back to the green hex.
    missing.texture = QStringLiteral("gone.png");

    struct Row {
        AlbumColour colour;
        QColor centre;
    };
    // The three steps of the fallback. The short form "#FFF" is not taken as a hex here, so the
    // last swatch must come out mid-grey and not white.
    const std::vector<Row> rows{{textured, QColor(0, 0, 255)},
                                {missing, QColor(0, 255, 0)},
                                {colour("Odd", "", "#FFF"), QColor::fromRgbF(0.5, 0.5, 0.5)}};
    for (const Row& row : rows) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        buy::paintColourSwatch(painter, QRectF(0, 0, 40, 40), row.colour, 5, Qt::black);
        painter.end();
        // The middle of the 40-point swatch lies clear of the border and the rounded corners; a
        // tolerance of 2 absorbs rounding in the painting.
        const QColor centre = image.pixelColor(20, 20);
        EXPECT_NEAR(centre.red(), row.centre.red(), 2) << row.colour.name.toStdString();
        EXPECT_NEAR(centre.green(), row.centre.green(), 2) << row.colour.name.toStdString();
        EXPECT_NEAR(centre.blue(), row.centre.blue(), 2) << row.colour.name.toStdString();
    }
}

TEST(AlbumColourFieldTest, RowClickReportsColourAndClosesWithoutWriting) {
    QWidget window;
    auto* field = new buy::AlbumColourField(&window);
    AlbumColour coded = colour("White", "Leather");
    coded.code = QStringLiteral("FN100");
    // Leather, Linen, Leather: the order is mixed on purpose, so the popover's rows differ from
    // the list's order.
    const std::vector<AlbumColour> list{colour("Black", "Leather"), colour("Flax", "Linen"), coded};
    field->setColours(list);
    field->setSelection(list[1].id);
    window.show();
    std::vector<QUuid> picks;
    QObject::connect(field, &buy::AlbumColourField::picked, [&](const QUuid& id) { picks.push_back(id); });

    EXPECT_FALSE(field->isOpen());
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->isOpen());
    // The children come in the order they were added, which here is the order of the rows.
    const auto rows = field->popover()->findChildren<QAbstractButton*>();
    ASSERT_EQ(rows.size(), 3);
    // grouped by material: Leather (Black, White) before Linen (Flax)
    EXPECT_EQ(rows[0]->text(), "Black");
    // A colour's code follows its name in brackets; colours without one show the name alone.
    EXPECT_EQ(rows[1]->text(), "White (FN100)");
    EXPECT_EQ(rows[2]->text(), "Flax");
    EXPECT_TRUE(rows[2]->property("selected").toBool());
    EXPECT_FALSE(rows[0]->property("selected").toBool());

    QTest::mouseClick(rows[1], Qt::LeftButton);
    // Exactly one report, carrying the id of the clicked row. White is third in the list but
    // second in the popover, so an index into the list would give Flax.
    EXPECT_EQ(picks, std::vector<QUuid>{coded.id});
    EXPECT_FALSE(field->isOpen());
    // Still Flax after the click. The owner has to call setSelection itself once it has stored the
    // choice.
    EXPECT_EQ(field->selection(), list[1].id) << "the caller writes the selection, not the field";
}

}  // namespace
}  // namespace corvane::test
