// The "Tags" section: adding and deleting tags, the key field's first-character rule, the colour well's
// reading and writing of the colour text, and the hints around the list.
#include "ListSectionFixture.h"

#include "settings/sections/TagsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/Tokens.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

TEST(TagKeyTest, StoresTheFirstCharacterInLowerCase) {
    const struct {
        const char* typed;
        QString key;
    } cases[] = {
        {"", QString()},
        {"P", QStringLiteral("p")},
        {"pq", QStringLiteral("p")},
        {"Favourite", QStringLiteral("f")},
        {"1", QStringLiteral("1")},
        {"!", QStringLiteral("!")},
        {"e\xcc\x81x", QStringLiteral("e\u0301")},  // a letter with a combining accent is one character
    };
    // The accent case is three UTF-16 units, e, U+0301 and x, and the key keeps the first two.
    // Cutting after one QChar would store a bare e and lose the accent.
    for (const auto& row : cases) EXPECT_EQ(tagKeyFromText(QString::fromUtf8(row.typed)), row.key) << row.typed;
}

class TagsSectionTest : public ListSectionTest {
protected:
    // The base class name is needed: this member hides the base's open template, so an unqualified
    // call would not find it.
    TagsSection& open() { return ListSectionTest::open<TagsSection>(SettingsTab::display, "tags"); }
};

TEST_F(TagsSectionTest, AddsEditsAndDeletesTags) {
    // Starts from an empty list, so the caption shows and the new tag is at index 0.
    store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });
    TagsSection& section = open();
    EXPECT_TRUE(section.emptyCaption()->isVisible());
    section.addButton()->click();
    EXPECT_FALSE(section.emptyCaption()->isVisible());
    ASSERT_EQ(settings().tags.size(), 1u);
    // Read only until the first edit below; after that the checks go through settings().tags
    // again, as an edit can change the list this refers into.
    const TagDef& added = settings().tags[0];
    EXPECT_EQ(added.name, QStringLiteral("New tag"));
    EXPECT_TRUE(added.key.isEmpty());
    EXPECT_FALSE(added.colorHex.has_value());
    TagRow* row = section.row(0);
    // No colour is stored yet, so the blue is what the well shows for a missing one and not a
    // value written to the tag.
    EXPECT_EQ(row->colourWell()->colour(), ui::colors::blue());
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("New tag"));

    // Typing after a stored key keeps the first character, and the field shows what is stored.
    row->keyField()->window()->activateWindow();
    // Setting the focus has no effect on hasFocus() until the window is active, so the test waits
    // for that before it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(row->keyField()->window()));
    row->keyField()->setFocus();
    ASSERT_TRUE(row->keyField()->hasFocus()) << "keys reach the field that has the focus";
    QTest::keyClicks(row->keyField(), QStringLiteral("P"));
    EXPECT_EQ(settings().tags[0].key, QStringLiteral("p"));
    // The field already holds the first key, so this makes its text "pq" for a moment. The stored
    // key stays "p" and the field is put back to match it.
    QTest::keyClicks(row->keyField(), QStringLiteral("q"));
    EXPECT_EQ(settings().tags[0].key, QStringLiteral("p"));
    EXPECT_EQ(row->keyField()->text(), QStringLiteral("p"));

    type(row->nameField(), QStringLiteral("Favourite"));
    EXPECT_EQ(settings().tags[0].name, QStringLiteral("Favourite"));

    // The picked colour has an alpha of 40, which the six-digit text has no room for, so just the
    // red, green and blue parts are kept.
    row->colourWell()->pick(QColor(255, 0, 0, 40));
    EXPECT_EQ(settings().tags[0].colorHex, QStringLiteral("#FF0000")) << "opaque, upper case";

    section.addButton()->click();
    section.addButton()->click();
    ASSERT_EQ(settings().tags.size(), 3u);
    EXPECT_EQ(count(), 3);
    // Both added tags have the same default name, so ids are what tells them apart. Deleting the
    // middle one then shows that the right tag went and the others kept their order.
    const QUuid first = settings().tags[0].id, last = settings().tags[2].id;
    section.row(1)->deleteButton()->click();
    ASSERT_EQ(settings().tags.size(), 2u);
    EXPECT_EQ(settings().tags[0].id, first);
    EXPECT_EQ(settings().tags[1].id, last);
    EXPECT_EQ(section.row(0)->nameField()->text(), QStringLiteral("Favourite"));
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(store->catalogue().globalsDirty());
    savePicture(QStringLiteral("settings-tags.png"));
}

TEST_F(TagsSectionTest, ShowsStoredColourTexts) {
    store->catalogue().editSettings([](AppSettings& s) {
        // One text is valid but in lower case, the other is too short to be a colour. In the
        // first, 80 is hexadecimal for 128, hence the green of 128 expected below.
        s.tags = {{QUuid::createUuid(), QStringLiteral("Lower"), QStringLiteral("l"), QStringLiteral("#ff8000")},
                  {QUuid::createUuid(), QStringLiteral("Broken"), {}, QStringLiteral("#12")}};
    });
    TagsSection& section = open();
    EXPECT_EQ(section.row(0)->colourWell()->colour(), QColor(255, 128, 0));
    EXPECT_EQ(settings().tags[0].colorHex, QStringLiteral("#ff8000")) << "rewritten only when a colour is picked";
    // Built with fromRgbF because QColor compares 16-bit channels: 0.5 becomes 32768, while an
    // 8-bit 128 becomes 32896, so QColor(128, 128, 128) would not be equal.
    EXPECT_EQ(section.row(1)->colourWell()->colour(), QColor::fromRgbF(0.5, 0.5, 0.5));
}

}  // namespace
}  // namespace corvane::test
