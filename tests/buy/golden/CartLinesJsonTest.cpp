// The cart lines Add to Cart makes for one design of every kind the Buy screen sells, as the Folio stores
// them (each line's JSON), against a committed file: a line that reads the same on screen may still store a
// different photo list, price or picture path. Random ids are written as names (the table's photos, mouldings
// and layouts by their names, any other id by the order it first appears in its line), the data folder as
// "<data>". With CORVANE_UPDATE_GOLDENS=1 the expected file is written instead.
#include "ProductTableFixture.h"

#include "support/TestPaths.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/PhotoLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

class CartLinesJsonTest : public ProductTableTest {
protected:
    /// `line` as pretty JSON with every id and the data folder named.
    QString namedJson(const CartItem& line) const {
        const auto value = json::encode(line);
        EXPECT_TRUE(value.has_value());
        QString text = value ? QString::fromStdString(value->dump(2)) : QString();
        const std::vector<std::pair<QUuid, const char*>> named{{line.id, "<line>"},
                                                               {a, "<a.jpg>"},
                                                               {b, "<b.jpg>"},
                                                               {c, "<c.jpg>"},
                                                               {d, "<d.jpg>"},
                                                               {frame, "<frame>"},
                                                               {oak, "<oak>"},
                                                               {creamMount, "<cream mount>"},
                                                               {blackMount, "<black mount>"},
                                                               {glassOption, "<glass option>"},
                                                               {engravingField, "<engraving>"},
                                                               {bandedLayout, "<banded layout>"},
                                                               {wallArtLayout, "<wall-art layout>"},
                                                               {clusterLayout, "<cluster layout>"},
                                                               {singleLayout, "<single layout>"},
                                                               {namesText, "<names text>"},
                                                               {photoBook, "<photo book>"},
                                                               {keepsakeBox, "<keepsake box>"}};
        for (const auto& [id, name] : named)
            if (!id.isNull()) text.replace(uuidText(id), QString::fromUtf8(name));
        for (const ImageItem& photo : store->photoLibrary().items())  // a digital line shows the photo's own
            text.replace(photo.thumbnailPath, QLatin1Char('<') + photo.filename + QStringLiteral(" thumbnail>"));
        const QString root = QFileInfo(platform::DataFolders::cartFolder()).absolutePath();
        text.replace(root, QStringLiteral("<data>"));
        static const QRegularExpression uuid(
            QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"),
            QRegularExpression::CaseInsensitiveOption);
        for (int n = 1;; ++n) {
            const QRegularExpressionMatch match = uuid.match(text);
            if (!match.hasMatch()) break;
            text.replace(match.captured(), QStringLiteral("<id %1>").arg(n));
        }
        return text;
    }
};

TEST_F(CartLinesJsonTest, EveryProductsCartLinesAreStoredAsRecorded) {
    QString actual = QStringLiteral("[\n");
    bool first = true;
    for (const ProductRow& row : rows()) {
        SCOPED_TRACE(row.name);
        apply(row);
        const std::vector<CartItem> lines = addToCart(row);
        ASSERT_FALSE(lines.empty());
        for (const CartItem& line : lines) {
            actual += (first ? QString() : QStringLiteral(",\n")) + QStringLiteral("{\"row\": \"") +
                      QString::fromUtf8(row.name) + QStringLiteral("\", \"line\": ") + namedJson(line) +
                      QLatin1Char('}');
            first = false;
        }
    }
    actual += QStringLiteral("\n]\n");

    const QString expectedPath = sourceDir() + QStringLiteral("/buy/golden/expected/cart-lines.json");
    QFile expectedFile(expectedPath);
    if (qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDENS") == 1) {
        QDir().mkpath(QFileInfo(expectedPath).absolutePath());
        ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expectedFile.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly))
        << "no expected file " << expectedPath.toStdString() << " (run with CORVANE_UPDATE_GOLDENS=1 to make it)";
    const QString expected = QString::fromUtf8(expectedFile.readAll());
    if (actual == expected) return;
    const QString actualPath = failurePath(QStringLiteral("cart-lines-actual.json"));
    QFile out(actualPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(actual.toUtf8());
    ADD_FAILURE() << "the cart lines differ from " << expectedPath.toStdString()
                  << "; actual: " << actualPath.toStdString();
}

}  // namespace
}  // namespace corvane::test
