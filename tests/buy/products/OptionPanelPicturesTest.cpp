// The option panels of every product family as the customer sees them, against reference pictures: the framed
// designer's row for each kind (pickers, captioned sliders, a dimmed slider, the layout's wording, the framed
// option pickers and wording fields), the album and print-box options cards (type and size pickers, colour
// fields, the dimmed ribbon, option pickers and wording fields, the size above the actions) and the digital
// product and cart cards. The panels share one kit of controls: a change to a control shows here as a changed
// picture.
#include "buy/products/DesignerScreensFixture.h"
#include "GoldenImage.h"

#include "buy/framed/FramedOptionFields.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/album/AlbumDesigner.h"
#include "buy/album/AlbumOptionsPanel.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/printbox/PrintBoxDesigner.h"
#include "buy/printbox/PrintBoxOptionsPanel.h"
#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace corvane::test {
namespace {

using OptionPanelPicturesTest = DesignerScreensTest;

AlbumOptionGroup pictureOptionGroup(const QString& title, std::vector<QString> entries) {
    AlbumOptionGroup group;
    group.title = title;
    group.entries = entries;
    group.defaultEntry = entries.front();
    return group;
}

AlbumTextField pictureTextField(const QString& title, bool required) {
    AlbumTextField field;
    field.title = title;
    field.required = required;
    return field;
}

::testing::AssertionResult matchesPanelPicture(const QString& name, QWidget& widget) {
    // A rebuilt panel's relayout climbs the widget tree one event-loop pass per level.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    return matchesGoldenImage(QStringLiteral("buy-options-") + name, widget.grab().toImage(), exact);
}

TEST_F(OptionPanelPicturesTest, FramedRowOfEachKind) {
    addOakFrame();
    editSettings([](AppSettings& s) {
        s.framedOptions = {pictureOptionGroup("Glass", {"Standard", "Museum"}),
                           pictureOptionGroup("Hanging", {"Wire", "Cleat"})};
        s.framedTextFields = {pictureTextField("Engraving", true), pictureTextField("Note", false)};
    });
    const CustomLayout family = saveFamilyNamesLayout();
    CustomLayout locked;
    locked.name = QStringLiteral("Locked trio");
    locked.kind = ProductKind::cluster;
    locked.cells = {LayoutCell{}, LayoutCell{}, LayoutCell{}};
    locked.lockSize = true;
    store->catalogue().saveCustomLayout(locked);

    QWidget window;
    window.resize(1100, 720);
    state->setRowWidth(1068);
    buy::OptionsParts parts;
    parts.categoryPicker = [](QWidget* parent) {
        auto* picker = new QComboBox(parent);
        picker->addItems({QStringLiteral("Framed"), QStringLiteral("Print"), QStringLiteral("Wall art")});
        return picker;
    };
    parts.framedOptionFields = [this](QWidget* row) { return new buy::FramedOptionFields(*state, row); };
    auto* designer = new buy::FramedDesigner(*state, parts, {}, &window);
    designer->setGeometry(16, 16, 1068, 688);
    window.show();

    // Each step changes the design from the one before and names the picture of the row it leads to.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"framed-single", [] {}},
        {"framed-collage",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; }); }},
        {"framed-collage-wording",
         [&] {
             CollageDesign collage = state->design().collage;
             collage.customLayoutID = family.id;
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
         }},
        {"framed-cluster",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; }); }},
        {"framed-cluster-locked",
         [&] {
             ClusterDesign cluster = state->design().cluster;
             cluster.customLayoutID = locked.id;
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
         }},
        {"print",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; }); }},
        {"wall-art",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; }); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        EXPECT_TRUE(matchesPanelPicture(QString::fromUtf8(name), window));
    }
}

TEST_F(OptionPanelPicturesTest, AlbumAndPrintBoxCardsAndDigitalProducts) {
    editSettings([](AppSettings& s) {
        AlbumType type = AlbumType::makeBuiltIn();
        type.options = {pictureOptionGroup("Pages", {"20 pages", "30 pages"}),
                        pictureOptionGroup("Paper", {"Matte", "Lustre"})};
        type.textFields = {pictureTextField("Names", true), pictureTextField("Date", false)};
        AlbumType second = AlbumType::makeBuiltIn();
        second.name = QStringLiteral("Flush mount");
        s.albumTypes = {type, second};
        PrintBoxType box = PrintBoxType::makeBuiltIn();
        box.options = {pictureOptionGroup("Prints", {"10", "20"})};
        box.textFields = {pictureTextField("Family", true)};
        s.printBoxTypes = {box};
    });
    AlbumDesign album;
    album.typeID = store->catalogue().settings().albumTypes[0].id;
    album.hideRibbon = true;
    state->setAlbum(album);

    // The Buy screen's "Product" picker stands in the first row of every card.
    buy::DesignerServices withPicker = services();
    withPicker.productPicker = [](QWidget* parent) {
        auto* picker = new QComboBox(parent);
        picker->addItems({QStringLiteral("Album"), QStringLiteral("Print box"), QStringLiteral("Digital")});
        return picker;
    };
    auto* albumDesigner = new buy::AlbumDesigner(withPicker);
    show(albumDesigner);
    EXPECT_TRUE(matchesPanelPicture("album", *albumDesigner->options()));
    auto* albumSize = albumDesigner->findChild<buy::SizeSummary*>();
    ASSERT_NE(albumSize, nullptr);
    EXPECT_TRUE(matchesPanelPicture("album-actions", *albumSize->parentWidget()));

    auto* printBoxDesigner = new buy::PrintBoxDesigner(withPicker);
    show(printBoxDesigner);
    EXPECT_TRUE(matchesPanelPicture("print-box", *printBoxDesigner->options()));

    auto* digitalDesigner = new buy::DigitalDesigner(withPicker);
    show(digitalDesigner);
    EXPECT_TRUE(matchesPanelPicture("digital", *digitalDesigner->productCard()));
    EXPECT_TRUE(matchesPanelPicture("digital-cart", *digitalDesigner->cartCount()->parentWidget()));
}

}  // namespace
}  // namespace corvane::test
