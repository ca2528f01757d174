// The layout, arrangement and shape menus of the framed designer: visible presets once the studio hides
// some, the selection shown for a design, custom-layout keys, the quarter turn and the shape keys.

#include "buy/controls/LayoutChoices.h"

#include "model/JsonFwd.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::buy;

namespace {

// Sets name and kind alone. The layout has no cells, which is enough here because menus and
// selection work from its id, kind and name.
CustomLayout layoutNamed(const QString& name, ProductKind kind) {
    CustomLayout layout;
    layout.name = name;
    layout.kind = kind;
    return layout;
}

// Builds one hidden key per preset in the form word, colon, preset id, so the word "cluster" and
// the preset 1x2 give "cluster:1x2". The caller passes the word because it has to match the kind
// that the menu is asked for; with another kind's word nothing would be hidden.
std::vector<QString> allHidden(std::span<const GridLayout> presets, const QString& word) {
    std::vector<QString> hidden;
    for (const GridLayout& preset : presets) hidden.push_back(word + u':' + preset.id);
    return hidden;
}

// Reduces the rows to their keys, with "--" for a divider, so that a single list comparison checks
// the order, the content and the place of the divider.
QStringList keys(const std::vector<LayoutMenuRow>& rows) {
    QStringList out;
    for (const LayoutMenuRow& row : rows) out << (row.isDivider() ? QStringLiteral("--") : row.key);
    return out;
}

}  // namespace

TEST(LayoutChoices, menuRowsFollowHiddenPresetsAndCustomLayouts) {
    const auto cluster = GridLayout::clusterLayouts();
    const auto collage = GridLayout::collageLayouts();
    const CustomLayout family = layoutNamed(QStringLiteral("Family"), ProductKind::cluster);
    // Spelled out by hand instead of calling customLayoutKey, so the expectation fixes the key's
    // format independently of that function.
    const QString familyKey = QStringLiteral("custom:") + json::uuidText(family.id);

    // Hidden keys name the kind: hiding "1x2" for clusters leaves the collages' "1x2" alone.
    const std::vector<QString> hidden{QStringLiteral("cluster:1x2"), QStringLiteral("collage:2x2")};
    // The entry "collage:2x2" is the counter-check: 2x2 stays in this cluster list and is missing
    // from the collage list below.
    EXPECT_EQ(keys(layoutMenuRows(cluster, ProductKind::cluster, hidden, {})),
              (QStringList{"1x3", "2x1", "2x2", "1x4"}));
    EXPECT_EQ(keys(layoutMenuRows(collage, ProductKind::collage, hidden, {})),
              (QStringList{"1x2", "2x1", "1x3", "3x1", "2x3"}));
    // Everything hidden and no custom layout: every preset comes back, so the menu is never empty.
    EXPECT_EQ(layoutMenuRows(cluster, ProductKind::cluster, allHidden(cluster, "cluster"), {}).size(), 5u);
    // Everything hidden with a custom layout: the divider and the custom layouts only.
    EXPECT_EQ(keys(layoutMenuRows(cluster, ProductKind::cluster, allHidden(cluster, "cluster"), {family})),
              (QStringList{"--", familyKey}));
    // Custom layouts follow the presets, so back() is the family layout. Its title is the plain
    // name, while its key carries the uuid.
    EXPECT_EQ(layoutMenuRows(cluster, ProductKind::cluster, {}, {family}).back().title, QStringLiteral("Family"));
    // Wall art uses its case name in hidden keys.
    EXPECT_EQ(firstVisiblePresetID(collage, ProductKind::artPanel, {QStringLiteral("artPanel:1x2")}),
              QStringLiteral("2x1"));
    // Here the answer differs from the menu's: layoutMenuRows brings all presets back when
    // everything is hidden, but firstVisiblePresetID returns nothing, so a caller has to handle
    // the empty result.
    EXPECT_EQ(firstVisiblePresetID(collage, ProductKind::artPanel, allHidden(collage, "artPanel")), std::nullopt);
}

// The rows follow the order of choice: a custom layout that still exists wins, then the design's
// own preset if it is visible, then the first visible preset. With all presets hidden, the result
// depends on whether custom layouts exist.
TEST(LayoutChoices, selectionShowsTheDesignOrFallsBack) {
    const auto cluster = GridLayout::clusterLayouts();
    const CustomLayout family = layoutNamed(QStringLiteral("Family"), ProductKind::cluster);
    // Chosen to differ from the grids 2x2 and 1x4 that the all-hidden rows store, so the result
    // shows whether it came from the fallback or from the design.
    const QString fallback = QStringLiteral("1x3");
    const auto hiddenAll = allHidden(cluster, "cluster");
    struct Row {
        const char* what;
        QString layoutID;
        // Empty for a design on a preset. In the "deleted" row it holds a fresh uuid that matches
        // none of the layouts, and the stored grid id takes over.
        std::optional<QUuid> custom;
        std::vector<QString> hidden;
        std::vector<CustomLayout> layouts;
        QString expected;
    };
    const std::vector<Row> rows{
        {"visible preset", "2x2", {}, {}, {}, "2x2"},
        {"hidden preset shows the first visible", "1x3", {}, {"cluster:1x3"}, {}, "1x2"},
        {"custom layout that exists", "2x2", family.id, {}, {family}, customLayoutKey(family.id)},
        {"deleted custom layout shows its grid", "2x2", QUuid::createUuid(), {}, {family}, "2x2"},
        {"all hidden with custom layouts: the fallback", "2x2", {}, hiddenAll, {family}, fallback},
        {"all hidden, none custom: the design's own preset", "1x4", {}, hiddenAll, {}, "1x4"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(layoutSelectionKey(row.layoutID, row.custom, cluster, ProductKind::cluster, row.hidden, row.layouts,
                                     fallback),
                  row.expected)
            << row.what;
}

TEST(LayoutChoices, customKeysRoundTripAndRefuseOtherText) {
    const QUuid id = QUuid::createUuid();
    const QString key = customLayoutKey(id);
    EXPECT_TRUE(key.startsWith(QStringLiteral("custom:")));
    // "custom:" has seven characters, so mid(7) is the bare uuid text. Comparing it with its own
    // upper-case form shows that keys are written in capitals.
    EXPECT_EQ(key.mid(7), key.mid(7).toUpper());
    EXPECT_EQ(customLayoutIDFromKey(key), id);
    // Reading is more lenient than writing: a lower-case uuid still finds the same id.
    EXPECT_EQ(customLayoutIDFromKey(QStringLiteral("custom:") + key.mid(7).toLower()), id);
    // The right prefix alone is not enough: an empty or malformed uuid after it is refused, just
    // like a plain preset id or a shape key.
    for (const char* text : {"2x2", "custom:", "custom:not-a-uuid", "shape:4x5", ""})
        EXPECT_EQ(customLayoutIDFromKey(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(LayoutChoices, quarterTurnRunsThroughFourPositions) {
    // An unset angle counts as 0. Other angles are first brought into 0 to 270 and then turned by
    // 90: 450 becomes 90 and gives 180, -90 becomes 270 and gives 0, and -720 becomes 0 and gives
    // 90.
    const std::vector<std::pair<std::optional<std::int64_t>, std::int64_t>> rows{
        {std::nullopt, 90}, {90, 180}, {180, 270}, {270, 0}, {0, 90}, {450, 180}, {-90, 0}, {630, 0}, {-720, 90},
    };
    // In a failure message, -1 stands for the unset angle.
    for (const auto& [from, to] : rows) EXPECT_EQ(quarterTurn(from), to) << (from ? *from : -1);
}

TEST(LayoutChoices, shapeKeysNameTheShapeNotTheOrientation) {
    struct Row {
        FrameAspect aspect;
        const char* key;
        const char* label;
        FrameAspect turned;
    };
    // The two orientations of a shape share one key, so the key alone cannot tell 4:5 from 5:4;
    // only the label and the aspect do. Turning swaps the pair and leaves the square as it is.
    const Row rows[] = {
        {FrameAspect::square, "square", "Square", FrameAspect::square},
        {FrameAspect::portrait45, "4x5", "Portrait 4:5", FrameAspect::landscape54},
        {FrameAspect::landscape54, "4x5", "Landscape 5:4", FrameAspect::portrait45},
        {FrameAspect::portrait23, "2x3", "Portrait 2:3", FrameAspect::landscape32},
        {FrameAspect::landscape32, "2x3", "Landscape 3:2", FrameAspect::portrait23},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shapeKey(row.aspect), QString::fromLatin1(row.key));
        EXPECT_EQ(aspectLabel(row.aspect), QString::fromLatin1(row.label));
        EXPECT_EQ(turnedAspect(row.aspect), row.turned);
    }
    // A chosen shape always lands in portrait; unknown text reads as 4:5.
    EXPECT_EQ(aspectOfShapeKey(QStringLiteral("2x3")), FrameAspect::portrait23);
    EXPECT_EQ(aspectOfShapeKey(QStringLiteral("square")), FrameAspect::square);
    EXPECT_EQ(aspectOfShapeKey(QStringLiteral("weird")), FrameAspect::portrait45);
    EXPECT_EQ(shapeTitle(QStringLiteral("4x5")), QStringLiteral("4:5"));
    // An unknown key is passed through as its own title, unlike aspectOfShapeKey, which falls back
    // to an aspect. A known one swaps the "x" for a colon.
    EXPECT_EQ(shapeTitle(QStringLiteral("weird")), QStringLiteral("weird"));
}
