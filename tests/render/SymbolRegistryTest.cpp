// The symbol registry: every mapped name draws its artwork in the asked colour; unknown names draw the
// placeholder and are logged once; the filled styles really fill.
#include "platform/Log.h"
#include "render/SymbolRegistry.h"
#include "render/SymbolTable.h"

#include <QDir>
#include <QSet>

#include <QPainter>

#include <gtest/gtest.h>

using corvane::SymbolRegistry;

namespace {

// What one pass over a symbol's pixels found: how much was drawn, and whether it was drawn in the
// right colour.
struct Coverage {
    int opaque = 0;          ///< pixels with any alpha
    bool tintedOnly = true;  ///< every such pixel has the tint's colour
};

Coverage coverage(const QImage& image, const QColor& tint) {
    Coverage c;
    // In this format the colour channels are not multiplied by alpha, so a half-covered pixel can
    // be compared with the tint directly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor px = argb.pixelColor(x, y);
            // A fully transparent pixel has no meaningful colour, so it is neither counted nor
            // judged.
            if (px.alpha() == 0) continue;
            ++c.opaque;
            // Edge pixels lose precision when un-premultiplied; judge the well-covered ones.
            if (px.alpha() > 160 && (std::abs(px.red() - tint.red()) > 6 || std::abs(px.green() - tint.green()) > 6 ||
                                     std::abs(px.blue() - tint.blue()) > 6))
                c.tintedOnly = false;
        }
    }
    return c;
}

}  // namespace

TEST(SymbolRegistryTest, EveryMappedNameDrawsItsArtworkInTheTint) {
    SymbolRegistry& registry = SymbolRegistry::instance();
    const QColor tint(220, 40, 120);
    // Drawn at the size and in the tint used below, so that a mapped name whose artwork fails to
    // load gives an equal image and is caught by the last check of the loop.
    const QImage placeholder = registry.image(QStringLiteral("no.such.symbol.for.comparison"), 32, tint);
    // Guards the loop: with an empty or badly shortened table it would pass without testing much.
    ASSERT_GE(registry.names().size(), 100);
    for (const QString& name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = registry.image(name, 32, tint, 1.0);
        ASSERT_EQ(image.size(), QSize(32, 32));
        const Coverage c = coverage(image, tint);
        // The limits are wide on purpose. Of 1024 pixels, more than 20 must be touched, which a
        // thin minus still manages, and at least one must stay clear.
        EXPECT_GT(c.opaque, 20) << "drew (almost) nothing";
        EXPECT_LT(c.opaque, 32 * 32) << "filled the whole square";
        EXPECT_TRUE(c.tintedOnly);
        EXPECT_NE(image, placeholder) << "artwork missing: placeholder drawn";
    }
}

// Looks from the artwork to the table, the opposite direction of the test above, so that a file no
// symbol refers to does not stay in the program unnoticed.
TEST(SymbolRegistryTest, EveryBundledArtworkIsUsed) {
    SymbolRegistry::instance();  // registers the compiled-in artwork
    QSet<QString> used;
    // Table entries name their file without the extension, while the directory lists it with one.
    // The set also absorbs entries that share a file.
    for (const corvane::SymbolEntry& entry : corvane::symbolTable())
        used.insert(QString(entry.file) + QStringLiteral(".svg"));
    const QStringList bundled = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    // If the resources were not registered, the list would be empty and the loop below would pass
    // without checking anything.
    ASSERT_FALSE(bundled.isEmpty());
    for (const QString& file : bundled)
        EXPECT_TRUE(used.contains(file)) << file.toStdString() << " is bundled but drawn by no symbol";
}

TEST(SymbolRegistryTest, TheNamesScreensUseAreMapped) {
    const char* names[] = {"trash",
                           "cart",
                           "cart.badge.plus",
                           "photo.on.rectangle",
                           "gearshape",
                           "play.fill",
                           "square.and.arrow.up",
                           "folder",
                           "heart",
                           "heart.fill",
                           "star",
                           "xmark",
                           "checkmark",
                           "plus",
                           "minus",
                           "tag",
                           "rectangle.on.rectangle",
                           "display",
                           "person.crop.circle",
                           "questionmark.circle",
                           "chevron.left",
                           "chevron.right",
                           "chevron.up",
                           "chevron.down",
                           "magnifyingglass",
                           "slider.horizontal.3",
                           "music.note",
                           "printer",
                           "film",
                           "photo",
                           "square.grid.2x2",
                           "arrow.uturn.backward",
                           "info.circle",
                           "exclamationmark.triangle",
                           "play.rectangle.on.rectangle",
                           "checklist",
                           "hammer",
                           "bubble.left",
                           "xmark.circle.fill",
                           "checkmark.circle.fill",
                           "arrow.down.circle.fill",
                           "cart.fill.badge.plus"};
    // Only the mapping is asked for here and nothing is drawn. A name missing from the table would
    // show the placeholder on screen instead of failing, which is why the names are listed by
    // hand.
    for (const char* name : names) EXPECT_TRUE(SymbolRegistry::instance().contains(QString::fromLatin1(name))) << name;
}

TEST(SymbolRegistryTest, UnknownNameDrawsPlaceholderAndIsLoggedOnce) {
    SymbolRegistry& registry = SymbolRegistry::instance();
    // The capture has to exist before the first request, because the name is logged just that
    // once. For the same reason no earlier code in this process may ask for "not.a.symbol".
    corvane::platform::LogCapture log;
    // The registry is one shared instance and other tests ask it for unknown names too, so the
    // count is compared with its value at this point and not with zero.
    const int before = registry.unknownCount();
    const QImage first = registry.image(QStringLiteral("not.a.symbol"), 24, Qt::black);
    registry.image(QStringLiteral("not.a.symbol"), 48, Qt::red);  // other size and colour: not logged again
    registry.image(QStringLiteral("not.a.symbol"), 24, Qt::black);

    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().front(), QStringLiteral("Corvane: unknown symbol \"not.a.symbol\""));
    // Three requests for one name raise the count by one, since it counts different names and not
    // calls.
    EXPECT_EQ(registry.unknownCount(), before + 1);
    // Drawing the placeholder must not enter the name into the registry as if it were mapped.
    EXPECT_FALSE(registry.contains(QStringLiteral("not.a.symbol")));
    EXPECT_GT(coverage(first, Qt::black).opaque, 20) << "the placeholder must be visible";
    // This asks for a second unknown name, which is logged and counted in its turn, so it has to
    // come after the checks of the log and the count.
    EXPECT_EQ(first, registry.image(QStringLiteral("another.unknown"), 24, Qt::black))
        << "every unknown name draws the same placeholder";
}

TEST(SymbolRegistryTest, FilledStylesFillAndKnockoutsCutThrough) {
    SymbolRegistry& registry = SymbolRegistry::instance();
    // Counts the touched pixels at one common size, so that the numbers of two symbols can be
    // compared directly.
    const auto opaque = [&](const char* name) {
        return coverage(registry.image(QString::fromLatin1(name), 48, Qt::black), Qt::black).opaque;
    };
    // A filled shape covers its outline and its inside.
    EXPECT_GT(opaque("heart.fill"), opaque("heart") * 3 / 2);
    // The comparison is in whole numbers: an outline of 301 pixels gives 301 * 3 / 2 = 451, and
    // the filled star must touch more than that.
    EXPECT_GT(opaque("star.fill"), opaque("star") * 3 / 2);
    EXPECT_GT(opaque("xmark.circle.fill"), opaque("xmark.circle") * 3 / 2);

    // The cross of "xmark.circle.fill" is cut out of the disc: its centre is clear, the disc around it not.
    const QImage xmark = registry.image(QStringLiteral("xmark.circle.fill"), 48, Qt::black);
    // In a 48-pixel image (24, 24) is where the arms of the cross meet. The point (24, 10) lies
    // straight above it, between the two upper arms but still on the disc.
    EXPECT_EQ(xmark.pixelColor(24, 24).alpha(), 0);
    EXPECT_EQ(xmark.pixelColor(24, 10).alpha(), 255);
    // "house.fill" fills the house and cuts the door out of it.
    const QImage house = registry.image(QStringLiteral("house.fill"), 48, Qt::black);
    EXPECT_EQ(house.pixelColor(14, 26).alpha(), 255);
    // The limit is 40 and not 0 because smoothing can leave a little colour at the edge of a
    // narrow cut.
    EXPECT_LT(house.pixelColor(18, 36).alpha(), 40) << "the door's outline is cut out";
}

TEST(SymbolRegistryTest, ImagesFollowPixelRatioAndComeFromTheCache) {
    SymbolRegistry& registry = SymbolRegistry::instance();
    // The size is given in logical units: 16 at a ratio of 2 makes an image of 32 by 32 pixels.
    const QImage hi = registry.image(QStringLiteral("trash"), 16, Qt::blue, 2.0);
    EXPECT_EQ(hi.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(hi.devicePixelRatio(), 2.0);
    // Equal cache keys mean that both calls returned the same pixel data. A second rendering would
    // have a new key even if it looked identical.
    EXPECT_EQ(hi.cacheKey(), registry.image(QStringLiteral("trash"), 16, Qt::blue, 2.0).cacheKey());
    // The colour is part of what identifies a cached image; without it the blue picture would be
    // returned for red.
    EXPECT_NE(hi.cacheKey(), registry.image(QStringLiteral("trash"), 16, Qt::red, 2.0).cacheKey());

    // Painting centres the symbol in the rectangle at the device's ratio.
    QImage canvas(80, 40, QImage::Format_ARGB32_Premultiplied);
    // From here the 80 by 40 pixels count as 40 by 20 logical units, which the rectangle passed to
    // paint fills exactly.
    canvas.setDevicePixelRatio(2.0);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    registry.paint(painter, QRectF(0, 0, 40, 20), QStringLiteral("plus"), Qt::black);
    // The painter must let go of the canvas before its pixels are read.
    painter.end();
    // pixelColor counts real pixels, so (40, 20) is the logical centre (20, 10). The centred
    // square is 20 units wide and covers pixels 20 to 60 across, so x = 2 lies well outside it.
    EXPECT_GT(canvas.pixelColor(40, 20).alpha(), 0) << "centre of the plus";
    EXPECT_EQ(canvas.pixelColor(2, 20).alpha(), 0) << "outside the centred square";
}
