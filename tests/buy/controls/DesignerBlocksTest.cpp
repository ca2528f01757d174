// The designers' shared building blocks: size texts, picker rows, price suffix, the placement clamp and the
// wording controls.
#include "buy/controls/DesignerRows.h"
#include "buy/controls/ProductControls.h"
#include "model/AppSettings.h"
#include "model/MountColour.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace corvane::buy {
namespace {

// Whether a number is whole is decided on the value, not on its rounded text: 7.96 is not whole,
// so it becomes "8.0" and keeps its decimal, while 12 stays "12". 8.25 lies exactly halfway and
// goes to the even digit, "8.2".
TEST(DesignerRows, SizeNumbersAndSizeRowsShowWholeInchesPlainAndOthersWithOneDecimal) {
    const struct {
        double inches;
        const char* text;
    } cases[] = {{12, "12"}, {11.5, "11.5"}, {8.25, "8.2"}, {0, "0"}, {7.96, "8.0"}, {-3, "-3"}};
    for (const auto& c : cases) EXPECT_EQ(sizeNumberText(c.inches), QString::fromUtf8(c.text)) << c.inches;

    // The rows take no settings: they show inches whatever the display unit.
    AlbumSize eightByTen{.widthInches = 8, .heightInches = 10};
    AlbumSize letter{.widthInches = 8.5, .heightInches = 11};
    const std::vector<AlbumSize> sizes{eightByTen, letter};
    const auto rows = sizePickerRows(sizes);
    ASSERT_EQ(rows.size(), 2u);
    // A row pairs the label with the size's id, so the caller gets the id back and never has to
    // read the text.
    EXPECT_EQ(rows[0], (IdRow{QStringLiteral("8 × 10 in"), eightByTen.id}));
    EXPECT_EQ(rows[1], (IdRow{QStringLiteral("8.5 × 11 in"), letter.id}));
}

TEST(DesignerRows, OptionRowsStartWithADashForNoChoice) {
    AlbumOptionGroup group;
    // Even a group without entries offers the dash, whose value is the empty text.
    EXPECT_EQ(optionEntryRows(group), (std::vector<TextRow>{{QStringLiteral("—"), QString()}}));
    group.entries = {QStringLiteral("Gloss"), QStringLiteral("Matt")};
    // For entries the label and the stored value are the same text, so the choice is kept as words
    // and not as an index.
    EXPECT_EQ(optionEntryRows(group), (std::vector<TextRow>{{QStringLiteral("—"), QString()},
                                                            {QStringLiteral("Gloss"), QStringLiteral("Gloss")},
                                                            {QStringLiteral("Matt"), QStringLiteral("Matt")}}));
}

TEST(DesignerRows, NamedRecordsOfTheSameNameAreSeparateRows) {
    std::vector<MountColour> mounts(2);
    // With equal labels only the id can tell the two rows apart, so nothing may merge or look up
    // rows by name.
    mounts[0].name = mounts[1].name = QStringLiteral("White");
    const auto rows = namedItemPickerRows<MountColour>(mounts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, rows[1].label);
    EXPECT_EQ(rows[0].value, mounts[0].id);
    EXPECT_EQ(rows[1].value, mounts[1].id);
}

TEST(DesignerRows, PriceSuffixIsEmptyUnlessThePriceIsPositive) {
    AppSettings settings;
    EXPECT_EQ(priceSuffix(settings, 0), QString());
    EXPECT_EQ(priceSuffix(settings, -4), QString());
    // NaN fails every comparison, so the suffix must depend on the price being above 0; a test for
    // "0 or less" would let NaN through.
    EXPECT_EQ(priceSuffix(settings, std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(priceSuffix(settings, 12.5), QStringLiteral(" · ") + settings.formatCurrency(12.5));
}

TEST(DesignerRows, TheBindingPassesItsIdentifierToGetterAndSetter) {
    std::map<QUuid, QString> store;
    const QUuid id = QUuid::createUuid();
    // The getter takes the id and the setter takes the text first, then the id. The binding holds
    // the id, so a control can use it without knowing which record it edits.
    const TextBinding binding = textBinding(
        id, [&](const QUuid& key) { return store[key]; },
        [&](const QString& text, const QUuid& key) { store[key] = text; });
    binding.set(QStringLiteral("Smith"));
    EXPECT_EQ(store[id], QStringLiteral("Smith"));
    // Changed behind the binding's back: get() has to read the store afresh and not return what
    // was last set.
    store[id] = QStringLiteral("Jones");
    EXPECT_EQ(binding.get(), QStringLiteral("Jones"));
}

TEST(DesignerRows, ClampKeepsThePhotoCoveringItsOpening) {
    ImageItem landscape;  // r = 1.5
    landscape.pixelWidth = 3000;
    landscape.pixelHeight = 2000;
    ImageItem portrait;
    portrait.pixelWidth = 2000;
    portrait.pixelHeight = 3000;
    ImageItem empty;  // no pixel size
    const std::vector<ImageItem> photos{landscape, portrait, empty};

    // Offsets are measured in openings. A photo of ratio 1.5 over a square opening is 1.5 openings
    // wide at zoom 1, so it can shift (1.5 − 1) / 2 = 0.25 sideways and not at all vertically. At
    // zoom 2 it is 3 by 2, giving 1.0 and 0.5. The portrait in a 2:1 opening is 3 openings high,
    // so the vertical limit is 1.0.
    const struct {
        std::optional<QUuid> photo;
        double aspect, zoom;
        double wantZoom, limitX, limitY;
    } cases[] = {
        {landscape.id, 1, 1, 1, 0.25, 0},   {landscape.id, 1, 2, 2, 1.0, 0.5},    {portrait.id, 2, 1, 1, 0, 1.0},
        {landscape.id, 1, 0.5, 1, 0.25, 0}, {landscape.id, 1, 7, 4, 2.5, 1.5},    {std::nullopt, 1, 9, 4, 0, 0},
        {empty.id, 1, 2, 2, 0, 0},          {QUuid::createUuid(), 1, 2, 2, 0, 0},  // a photo no longer in the Folio
        {portrait.id, 0, 2, 2, 0, 0.5},  // an opening without width: nothing to shift across
    };
    for (const auto& c : cases) {
        // 9 lies beyond the largest limit in the table, 2.5, so each offset must end exactly on
        // its limit, on either side. The zoom is held between 1 and 4 first, and the limits follow
        // from the held value: 7 becomes 4, and (1.5 × 4 − 1) / 2 is 2.5.
        for (const double sign : {1.0, -1.0}) {
            Placement placement{.imageID = c.photo, .zoom = c.zoom, .offsetX = 9 * sign, .offsetY = 9 * sign};
            clampPlacement(placement, c.aspect, photos);
            EXPECT_DOUBLE_EQ(placement.zoom, c.wantZoom);
            EXPECT_DOUBLE_EQ(placement.offsetX, c.limitX * sign) << c.aspect << " " << c.zoom;
            EXPECT_DOUBLE_EQ(placement.offsetY, c.limitY * sign) << c.aspect << " " << c.zoom;
        }
    }
    // Below the limit of 0.25, so the clamp must leave it alone.
    Placement inside{.imageID = landscape.id, .zoom = 1, .offsetX = 0.1, .offsetY = 0};
    clampPlacement(inside, 1, photos);
    EXPECT_DOUBLE_EQ(inside.offsetX, 0.1);
}

TEST(DesignerWidgets, WordingBlockCaptionPromptWidthAndBinding) {
    std::map<QUuid, QString> values;
    // Looking up an id without an entry creates an empty text, so the required field starts out
    // blank.
    const TextGetter get = [&](const QUuid& id) { return values[id]; };
    const TextSetter set = [&](const QString& text, const QUuid& id) { values[id] = text; };

    AlbumTextField required{.title = QStringLiteral("Names"), .required = true};
    AlbumTextField optional{.title = QStringLiteral("Date"), .required = false};
    // Stored before the block is built, since the field takes its first text from the getter at
    // that point.
    values[optional.id] = QStringLiteral("June");

    QWidget card;
    auto* column = new QVBoxLayout(&card);
    WordingField* requiredEntry = nullptr;
    WordingField* optionalEntry = nullptr;
    // The block is the caption and field together; the last argument hands back the field inside
    // it, which the checks below need.
    column->addWidget(wordingFieldBlock(required, get, set, &card, &requiredEntry));
    column->addWidget(wordingFieldBlock(optional, get, set, &card, &optionalEntry));
    const auto captions = card.findChildren<QLabel*>();
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0]->text(), QStringLiteral("Names *"));
    EXPECT_EQ(captions[1]->text(), QStringLiteral("Date"));
    EXPECT_EQ(requiredEntry->placeholderText(), QStringLiteral("Required"));
    EXPECT_EQ(optionalEntry->placeholderText(), QStringLiteral("Optional"));
    EXPECT_EQ(optionalEntry->text(), QStringLiteral("June"));

    card.resize(600, 200);
    card.show();
    // The field has a fixed preferred width on a wide card and gives way on a narrow one, where
    // 260 would stick out of the card.
    EXPECT_EQ(requiredEntry->width(), 260);
    card.resize(150, 200);
    // The layout reacts to the resize through events, so the new width can be read only after they
    // have run.
    QCoreApplication::processEvents();
    EXPECT_LT(requiredEntry->width(), 150);

    QTest::keyClicks(requiredEntry, QStringLiteral("Ann"));  // every keystroke writes the whole text
    EXPECT_EQ(values[required.id], QStringLiteral("Ann"));

    values[required.id] = QStringLiteral("Ben");
    // The field does not watch the store; a change made elsewhere shows only after refresh().
    requiredEntry->refresh();
    EXPECT_EQ(requiredEntry->text(), QStringLiteral("Ben"));
}

TEST(DesignerWidgets, PickersWriteThePickedValueAndShowTheBoundOne) {
    QString choice = QStringLiteral("Matt");
    AlbumOptionGroup group;
    group.entries = {QStringLiteral("Gloss"), QStringLiteral("Matt")};
    TextPicker picker;
    picker.setRows(optionEntryRows(group));
    // Binding shows the stored value at once, "Matt", without waiting for a refresh.
    picker.bind(TextBinding{[&] { return choice; }, [&](const QString& text) { choice = text; }});
    EXPECT_EQ(picker.currentText(), QStringLiteral("Matt"));
    Q_EMIT picker.activated(0);
    EXPECT_EQ(choice, QString());      // "—" picks the empty text
    // A stored text that matches no row leaves the picker blank; showing the first row would
    // suggest a choice nobody made.
    choice = QStringLiteral("Satin");  // no such row: nothing shown
    picker.refresh();
    EXPECT_EQ(picker.currentIndex(), -1);

    // Both sizes have the same measurements and so the same label; only their ids differ, which
    // makes the picker match by id.
    AlbumSize a, b;
    IdPicker sizes;
    sizes.setRows(sizePickerRows(std::vector<AlbumSize>{a, b}));
    sizes.setSelection(b.id);
    EXPECT_EQ(sizes.currentIndex(), 1);
    std::vector<std::optional<QUuid>> picked;
    QObject::connect(&sizes, &IdPicker::picked, [&](const std::optional<QUuid>& id) { picked.push_back(id); });
    Q_EMIT sizes.activated(0);
    // Setting the selection from code reports nothing. Only the activated row is reported, once.
    EXPECT_EQ(picked, (std::vector<std::optional<QUuid>>{a.id}));
}

TEST(DesignerWidgets, PickersKeepTheirSelectionAcrossNewRowsAndNeverSelectADivider) {
    // The identifier picker: the selected size stays selected when the rows come in another order; a picker
    // without a selection stays without one.
    AlbumSize a, b;
    IdPicker sizes;
    // A combo box selects its first row by itself when it is filled, so the picker has to undo
    // that for "no selection" to survive.
    sizes.setRows(sizePickerRows(std::vector<AlbumSize>{a, b}));
    EXPECT_EQ(sizes.selection(), std::nullopt);
    sizes.setRows(sizePickerRows(std::vector<AlbumSize>{b, a}));
    EXPECT_EQ(sizes.selection(), std::nullopt);
    sizes.setSelection(a.id);
    // The size was in row 1 and is now in row 0; a picker that kept the index would have switched
    // to the other size.
    sizes.setRows(sizePickerRows(std::vector<AlbumSize>{a, b}));
    EXPECT_EQ(sizes.currentIndex(), 0);
    EXPECT_EQ(sizes.selection(), a.id);

    // The key picker: a row without a key is a divider, which neither a selection nor a choice reaches.
    KeyPicker keys(200);
    QStringList chosen;
    QObject::connect(&keys, &KeyPicker::chosen, [&](const QString& key) { chosen << key; });
    // The last argument is the key to select. Here it is empty, as is the divider's key, and the
    // two must not be matched to each other: the index stays at −1.
    keys.setRows({{QStringLiteral("2 × 2"), QStringLiteral("2x2")},
                  {QStringLiteral("—"), QString()},
                  {QStringLiteral("Family"), QStringLiteral("custom:1")}},
                 QString());
    EXPECT_EQ(keys.comboBox()->currentIndex(), -1);
    EXPECT_FALSE(keys.choose(QString()));
    // An unknown key is refused like the empty one: choose() returns false, and neither refusal
    // appears in the list of chosen keys checked below.
    EXPECT_FALSE(keys.choose(QStringLiteral("3x3")));
    EXPECT_TRUE(keys.choose(QStringLiteral("custom:1")));
    EXPECT_EQ(keys.comboBox()->currentIndex(), 2);
    EXPECT_EQ(keys.selectedKey(), QStringLiteral("custom:1"));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("custom:1")});
    // The wanted key is no longer among the rows, so the picker ends up without a selection and
    // does not keep a stale key or move to the remaining row.
    keys.setRows({{QStringLiteral("2 × 2"), QStringLiteral("2x2")}}, QStringLiteral("custom:1"));
    EXPECT_EQ(keys.selectedKey(), QString());
}

TEST(DesignerWidgets, RowWidthIsReportedWhenShownAndWhenItChanges) {
    QWidget row;
    std::vector<double> widths;
    // Sized before the watcher is attached, so 300 can be reported only by the later show.
    row.resize(300, 20);
    buy::readRowWidth(row, [&](double width) { widths.push_back(width); });
    EXPECT_TRUE(widths.empty());  // not shown yet
    row.show();
    row.resize(420, 20);
    row.resize(420, 40);  // height only: no report
    QCoreApplication::processEvents();
    // Showing gives 300 and the resize 420. The last resize changes only the height, and a report
    // for it would add a second 420.
    EXPECT_EQ(widths, (std::vector<double>{300, 420}));
}

}  // namespace
}  // namespace corvane::buy
