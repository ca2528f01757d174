// The print box's lid read from the branding folder, and the album and print-box drawings fitted on the
// customer display.
#include "buy/album/AlbumPreviews.h"
#include "buy/printbox/PrintBoxPreviews.h"
#include "buy/album/AlbumResolution.h"
#include "buy/printbox/PrintBoxResolution.h"
#include "model/AppSettings.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"
#include "support/TestEnvironment.h"

#include "../core/CatalogueColour.h"

#include <QImage>

#include <gtest/gtest.h>

namespace corvane::buy {
namespace {

class PrintBoxLidTest : public test::IsolatedTest {};

TEST_F(PrintBoxLidTest, LogoAndEngravingFollowTheTypeAndTheDesign) {
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(platform::DataFolders::brandingFolder()));
    ASSERT_TRUE(logo.save(platform::DataFolders::brandingFolder() + QStringLiteral("/boxlogo-1.png")));
    ImageCache images;

    const struct {
        std::optional<QString> logoPath;
        bool logoAlways, showLogo, shown;
    } cases[] = {
        {std::nullopt, true, true, false},
        {QStringLiteral("/elsewhere/boxlogo-1.png"), false, true, true},  // only the bare name counts
        {QStringLiteral("boxlogo-1.png"), true, false, true},
        {QStringLiteral("boxlogo-1.png"), false, false, false},
        {QStringLiteral("missing.png"), true, true, false},
    };
    for (const auto& c : cases) {
        PrintBoxType type;
        type.logoPath = c.logoPath;
        type.logoAlways = c.logoAlways;
        EXPECT_EQ(!printBoxLogoImage(type, PrintBoxDesign{.showLogo = c.showLogo}, images).isNull(), c.shown)
            << c.logoPath.value_or(QString()).toStdString() << c.logoAlways << c.showLogo;
    }

    PrintBoxType type;
    type.textFields.resize(3);
    PrintBoxDesign design;
    setKeyedText(design.textValues, type.textFields[0].id, QStringLiteral("  The Smiths\t"));
    setKeyedText(design.textValues, type.textFields[1].id, QStringLiteral("   "));
    setKeyedText(design.textValues, type.textFields[2].id, QStringLiteral("2026"));
    EXPECT_EQ(printBoxEngravingText(type, design), QStringLiteral("The Smiths\n2026"));
}

TEST(ProductPreviews, DrawingsTakeTheResolvedCatalogue) {
    AlbumType type;
    type.hasRibbon = true;
    type.boxMode = AlbumBoxMode::solid;
    type.ribbonColours = {catalogueColour("Red", "#FF0000")};
    type.sizes = {AlbumSize{.widthInches = 12, .heightInches = 8}};
    type.allowPhotoCover = false;
    AppSettings settings;
    settings.albumTypes = {type};
    AlbumDesign design;
    design.hideRibbon = false;
    ImageCache images;
    const AlbumPreview album = albumPreview(settings, design, {}, images, 420, false);
    EXPECT_FALSE(album.usePhotoCover);  // the type allows none, whatever the design says
    EXPECT_TRUE(album.showRibbon);
    EXPECT_EQ(album.ribbonColour, QColor(255, 0, 0));
    EXPECT_EQ(album.coverColour, QColor(0x88, 0x88, 0x88));
    EXPECT_EQ(album.boxMode, AlbumBoxMode::solid);
    EXPECT_EQ(album.aspect, 1.5);
    EXPECT_EQ(album.width, 420);
    EXPECT_FALSE(album.drawShadows);
}

TEST(ProductPreviews, CustomerDisplayWidths) {
    const struct {
        QSizeF space;
        double aspect, album, box;
    } cases[] = {
        // The box's drawing (face and lid band, shadow below) stays within the height less 48 points.
        {{1920, 1080}, 1.0, 960, 1032 / 1.16},                     // no size
        {{1920, 1080}, 1.5, 1440, 1032 / (1 / 1.5 + 0.16 / 1.5)},  // 12 × 8 in
        {{1920, 1080}, 3.0, 1800, 1800},                           // 30 × 10 in: capped at W − 120
        {{1920, 1080}, 1.0 / 3, 320, 1032 / 2.66},                 // 4 × 12 in: the box's drawing at 0.4
        {{1920, 1080}, 0.0, 160, 1032 / 2.66},                     // a size without width
        {{200, 200}, 1.0, 160, 152 / 1.16},                        // wider than the space left by the margins
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(albumDisplayWidth(c.space, c.aspect), c.album) << c.aspect;
        EXPECT_DOUBLE_EQ(printBoxDisplayWidth(c.space, c.aspect), c.box) << c.aspect;
    }
}

}  // namespace
}  // namespace corvane::buy
