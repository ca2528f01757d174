// The add buttons and cart lines of a table of designs, every kind the Buy screen sells: each button's text
// with the price it shows ("button: …" rows), then each line's title, subtitle, detail, notes, price,
// quantity, kind, photos (by file name) and picture (drawn into the cart folder, or the photo's own thumbnail
// for digital files), as the screen shows and adds them today.
#include "ProductTableFixture.h"

#include "platform/DataFolders.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace corvane::test {
namespace {

// The switch has no default, so a compiler can warn when a kind is added without a text here. The
// empty text after it serves a value outside the listed kinds.
QString kindText(CartLineKind kind) {
    switch (kind) {
        case CartLineKind::product:
            return QStringLiteral("product");
        case CartLineKind::collection:
            return QStringLiteral("collection");
        case CartLineKind::custom:
            return QStringLiteral("custom");
        case CartLineKind::digital:
            return QStringLiteral("digital");
    }
    return {};
}

/// The line as one row of text: "title | subtitle | detail | notes | price × quantity | kind | photos |
/// picture", the picture "drawn" (a file in the cart folder), "photo" (the photo's thumbnail) or "none".
QString lineText(const CartItem& line, store::PhotoLibrary& photos) {
    QStringList names;
    // Names keep the order and the repeats of the line's ids, as in "b.jpg,d.jpg,b.jpg" for a
    // cluster that shows one photo twice. An id the library does not hold becomes "?", so the row
    // is still made and the difference shows up in the comparison.
    for (const QUuid& id : line.imageIDs) {
        const auto& items = photos.items();
        const auto item = std::ranges::find(items, id, &ImageItem::id);
        names << (item == items.end() ? QStringLiteral("?") : item->filename);
    }
    // The folder's own path, to be compared as text with the parent folder of the picture. A
    // picture in a folder below it therefore does not count as drawn.
    const QString cartFolder = QFileInfo(platform::DataFolders::cartFolder()).absoluteFilePath();
    QString picture = QStringLiteral("none");
    // "drawn" needs both the right folder and a file on disk: a line that names a picture which
    // was not written reads "photo" and so fails against a recorded "drawn". An empty path stays
    // "none".
    if (!line.thumbnailPath.isEmpty())
        picture = QFileInfo(line.thumbnailPath).absolutePath() == cartFolder && QFileInfo::exists(line.thumbnailPath)
                      ? QStringLiteral("drawn")
                      : QStringLiteral("photo");
    // Empty parts keep their place, so a line without notes shows two bars with only spaces
    // between them. The price has two decimals whatever its value: 140 with quantity 1 gives
    // "140.00 × 1".
    return QStringList{line.title,
                       line.subtitle,
                       line.detail,
                       line.notes,
                       QStringLiteral("%1 × %2").arg(line.price, 0, 'f', 2).arg(line.quantity),
                       kindText(line.kind),
                       names.join(QLatin1Char(',')),
                       picture}
        .join(QStringLiteral(" | "));
}

/// `lines` as a row of expectedLines(), for a reader who finds them changed on purpose.
std::string tableRow(const char* name, QStringList lines) {
    // The list is the function's own copy, so quoting leaves the caller's lines alone. Quotes
    // inside a text are escaped for C++ source: 8×10" comes out as 8×10\", as the print lines of
    // the keepsake box need.
    for (QString& line : lines)
        line = QLatin1Char('"') + QString(line).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
    return "{\"" + std::string(name) + "\",\n {" + lines.join(QStringLiteral(",\n  ")).toStdString() + "}},";
}

// Recorded rows by design name, with the button texts first and the cart lines after them, in the
// order the test collects them. The map is built on the first call and lives until the program
// ends, so the returned reference stays valid.
const std::map<std::string, std::vector<const char*>>& expectedLines() {
    // The numbers in a row hang together. In "single-mounted-options" an 8.0 × 10.0in print with
    // 2.0in of mount on each side gives 12.0 × 14.0in glass, and 1.5in of frame on each side gives
    // 15.0 × 17.0in overall. The box with prints costs 110.00 + 2 × 24.00 = 158.00, as its second
    // button says. Tiered digital files stand at 0.00 each and one further "Digitals" line carries
    // the 40.00, while untiered ones carry 8.00 each. A design without a price has no amount on
    // its button and 0.00 in its line.
    static const std::map<std::string, std::vector<const char*>> lines{
        {"single-mounted-options",
         {"button: Add to Cart · £140.00",
          "Framed image | Print 8.0 × 10.0in · Frame: Walnut | 15.0 × 17.0in overall · 12.0 × 14.0in glass · 2.0in "
          "Cream, single mount · b.jpg · Glass: Museum · Engraving: For Grandma |  | 140.00 × 1 | product | b.jpg | "
          "drawn"}},
        {"single-double-mount-bw",
         {"button: Add to Cart · £154.00",
          "Framed image (B&W) | Print 16.0 × 12.8in · Frame: Oak | 24.0 × 20.8in overall · 22.0 × 18.8in glass · 3.0in "
          "Black with white keyline, double mount · a.jpg · Glass: Standard |  | 154.00 × 1 | product | a.jpg | "
          "drawn"}},
        {"single-unframed-no-mount",
         {"button: Add to Cart · £95.00",
          "Framed image | Print 8.0 × 8.0in · Frame: No frame | 8.0 × 8.0in overall · no mount · c.jpg · Glass: "
          "Standard |  | 95.00 × 1 | product | c.jpg | drawn"}},
        {"single-oval-layout",
         {"button: Add to Cart · £140.00",
          "Framed image | Frame: Walnut | 23.0 × 27.0in overall · 20.0 × 24.0in glass · 2.0in Cream, single mount · "
          "b.jpg · Glass: Standard |  | 140.00 × 1 | product | b.jpg | drawn"}},
        {"collage-grid",
         {"button: Add to Cart · £140.00",
          "Framed image (Collage) (B&W) | Each 6.0 × 6.0in · Frame: Walnut | 19.8 × 19.8in overall · 16.8 × 16.8in "
          "glass · 2.0in Cream, single mount · a.jpg, b.jpg, c.jpg, d.jpg · Glass: Standard |  | 140.00 × 1 | product "
          "| a.jpg,b.jpg,c.jpg,d.jpg | drawn"}},
        {"collage-layout-bands-wording",
         {"button: Add to Cart · £260.00",
          "Framed image (Collage) | Frame: Walnut | 30.0 × 22.0in overall · 27.0 × 19.0in glass · 1.5in mount, single "
          "mount · b.jpg, a.jpg · Text: “The Hendersons” · Glass: Standard |  | 260.00 × 1 | product | b.jpg,a.jpg | "
          "drawn"}},
        {"cluster-own-mounts",
         {"button: Add to Cart",
          "Framed image (Cluster) | Each 6.4 × 8.0in · Frame: Walnut | 41.2 × 14.0in wall · 1.5in mount, single mount "
          "· b.jpg, d.jpg, b.jpg · Glass: Standard |  | 0.00 × 1 | product | b.jpg,d.jpg,b.jpg | drawn"}},
        {"cluster-layout-fixed-price",
         {"button: Add to Cart · £198.00",
          "Framed image (Cluster) | Frame: Oak | 48.0 × 19.2in wall · 1.0in Black with white keyline, single mount · "
          "b.jpg, a.jpg, d.jpg · Glass: Standard · Engraving: The Parkers |  | 198.00 × 1 | product | "
          "b.jpg,a.jpg,d.jpg | drawn"}},
        {"print-priced-size",
         {"button: Add to Cart · £24.00",
          "Print | 10.0 × 8.0in · Borderless | Image: a.jpg |  | 24.00 × 1 | product | a.jpg | drawn"}},
        {"print-unpriced-size-bw",
         {"button: Add to Cart",
          "Print (B&W) | 5.0 × 7.0in · Borderless | Image: d.jpg |  | 0.00 × 1 | product | d.jpg | drawn"}},
        {"canvas-zoomed",
         {"button: Add to Cart · £210.00",
          "Canvas / block | 30.0 × 20.0in · Borderless | Image: c.jpg |  | 210.00 × 1 | product | c.jpg | drawn"}},
        {"wallart-layout",
         {"button: Add to Cart · £240.00",
          "Wall art | 42.0 × 22.0in · 2 images | a.jpg, b.jpg |  | 240.00 × 1 | product | a.jpg,b.jpg | drawn"}},
        {"album-colour-cover",
         {"button: Add to Cart · £300.00",
          "Photo book · 10 × 10 in | Cover: Pink (FN414) · Box: White (FN100) · Spine: Light Grey (FN997) | Ribbon: "
          "White (TC01) · Pages: 40 · Front cover title: Our Wedding |  | 300.00 × 1 | product |  | drawn"}},
        {"album-photo-cover-bw",
         {"button: Add to Cart · £199.00",
          "Photo book · 12 × 8 in (B&W) | Cover: c.jpg · Box: White (FN100) · Spine: White (FN100) | no ribbon · "
          "Pages: 20 |  | 199.00 × 1 | product | c.jpg | drawn"}},
        {"printbox-logo-wording-with-prints",
         {"button: Add to Cart (Print Box only) · £110.00", "button: Add to Cart (Print Box + 2 prints) · £158.00",
          "Keepsake · 7 × 5 in | Colour: Powder Pink (FN996) · With logo | Prints: 20 · Lid: The Smiths |  | 110.00 × "
          "1 | product |  | drawn",
          "Print · 10×8\" | Borderless | Image: a.jpg |  | 24.00 × 1 | product | a.jpg | drawn",
          "Print · 8×10\" | Borderless | Image: d.jpg |  | 24.00 × 1 | product | d.jpg | drawn"}},
        {"digital-files-tiered",
         {"button: Add 3 to cart · £40.00", "button: Buy all 4 digitals",
          "High-resolution file | Digital file | a.jpg |  | 0.00 × 1 | digital | a.jpg | photo",
          "High-resolution file | Digital file | b.jpg |  | 0.00 × 1 | digital | b.jpg | photo",
          "High-resolution file | Digital file | c.jpg |  | 0.00 × 1 | digital | c.jpg | photo",
          "Digitals | × 3 |  |  | 40.00 × 1 | custom |  | none"}},
        {"digital-files-untiered",
         {"button: Add 2 to cart", "button: Buy all 4 digitals",
          "Web file | Digital file | b.jpg |  | 8.00 × 1 | digital | b.jpg | photo",
          "Web file | Digital file | d.jpg |  | 8.00 × 1 | digital | d.jpg | photo"}},
        {"digital-all-and-product",
         {"button: Add 0 to cart", "button: Buy all 4 digitals",
          "High-resolution file | Digital file | a.jpg |  | 0.00 × 1 | digital | a.jpg | photo",
          "High-resolution file | Digital file | b.jpg |  | 0.00 × 1 | digital | b.jpg | photo",
          "High-resolution file | Digital file | c.jpg |  | 0.00 × 1 | digital | c.jpg | photo",
          "High-resolution file | Digital file | d.jpg |  | 0.00 × 1 | digital | d.jpg | photo",
          "Digitals | × 4 |  |  | 60.00 × 1 | custom |  | none",
          "Slideshow | Digital |  |  | 49.00 × 1 | digital |  | none"}},
    };
    return lines;
}

// Takes each design through the same steps: apply it, read the button texts, add it to the cart,
// and compare the texts of both with the recorded row. The trace names the design in any failure.
TEST_F(ProductTableTest, EveryDesignsCartLinesAreWordedAndPricedAsRecorded) {
    for (const ProductRow& row : rows()) {
        SCOPED_TRACE(row.name);
        apply(row);
        QStringList actual;
        // The labels are read before addToCart() runs, so they are the buttons as they stand
        // before the add.
        for (const QString& label : addLabels(row)) actual << QStringLiteral("button: ") + label;
        for (const CartItem& line : addToCart(row)) actual << lineText(line, store->photoLibrary());
        QStringList expected;
        // A design without a recorded row leaves the expected list empty, so whatever it produces
        // is reported as a difference. The recorded texts are read as UTF-8 because they hold
        // signs such as £, × and ·.
        if (const auto found = expectedLines().find(row.name); found != expectedLines().end())
            for (const char* text : found->second) expected << QString::fromUtf8(text);
        // A difference does not stop the loop, so one run reports every changed design, each with
        // a row ready to replace the recorded one.
        EXPECT_EQ(actual, expected) << "today's lines, as a row of the table:\n" << tableRow(row.name, actual);
    }
    // The loop looks up only names that the designs have, so a recorded row whose design is gone
    // would go unnoticed there; the two counts then differ.
    EXPECT_EQ(expectedLines().size(), rows().size()) << "every recorded row names a design of the table";
}

}  // namespace
}  // namespace corvane::test
