// A stand-in for GNOME Files: loads the built extension module through the extension interface
// (nautilus_module_initialize, nautilus_module_list_types), makes its menu provider and asks it for menus with
// fake file-info objects over real folders. Choosing the item goes through GIO to a recording URL handler (this
// program itself, named by a desktop entry in the test's own XDG folders), so the URL checked is the one that
// would reach the application.
#include "ExtensionHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {
namespace {

const std::string kPrefix = "corvaneview://new-folio?path=";

class ExtensionHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { provider = loadMenuProvider(); }

    void SetUp() override {
        ASSERT_NE(provider, nullptr) << "the module did not load";
        root = makeFolder(testRoot() + "/files");
    }
    void TearDown() override {
        setSiblingInstalled(false);
        removeTree(root);
    }

    /// "/…" with each character of the test folder encoded the way the URL writes it (the folder is made of
    /// letters, digits and slashes only), followed by `tail`, already encoded.
    std::string expectedUrl(const std::string& tail) const {
        std::string url = kPrefix;
        for (char c : root) url += c == '/' ? std::string("%2F") : std::string(1, c);
        return url + tail;
    }

    static NautilusMenuProvider* provider;
    std::string root;
};

NautilusMenuProvider* ExtensionHostTest::provider = nullptr;

TEST_F(ExtensionHostTest, theModuleListsOneMenuProvider) {
    const std::vector<GType> types = listedTypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_TRUE(g_type_is_a(types[0], NAUTILUS_TYPE_MENU_PROVIDER));
}

TEST_F(ExtensionHostTest, theItemActsOnTheChosenFolderAndOpensItsExactUrl) {
    const std::string shoot = makeFolder(root + "/Shoot 1");
    const std::string photo = makeFile(shoot + "/IMG_0001.jpg");
    const std::string other = makeFolder(root + "/Other");
    struct Row {
        const char* name;
        std::vector<std::string> selection;  ///< empty: the background of `background`
        std::string background;
        std::string urlTail;
    };
    const std::vector<Row> rows{
        {"a selected folder", {shoot}, {}, "%2FShoot%201"},
        {"a selected file acts on the folder shown", {photo}, {}, "%2FShoot%201"},
        {"two folders: the first", {other, shoot}, {}, "%2FOther"},
        {"a file first, then a folder: the folder shown", {photo, other}, {}, "%2FShoot%201"},
        {"the background of a folder", {}, shoot, "%2FShoot%201"},
        {"percent, ampersand, query and plus",
         {makeFolder(root + "/50% & more?#+")},
         {},
         "%2F50%25%20%26%20more%3F%23%2B"},
        {"non-ASCII",
         {},
         makeFolder(root + "/S\xC3\xA9"
                           "ance \xC3\xA9t\xC3\xA9"),
         "%2FS%C3%A9ance%20%C3%A9t%C3%A9"},
        {"a newline", {makeFolder(root + "/two\nlines")}, {}, "%2Ftwo%0Alines"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MenuItems items =
            row.selection.empty() ? backgroundItems(provider, row.background) : fileItems(provider, row.selection);
        ASSERT_EQ(items.labels(), (std::vector<std::string>{"Corvane"}));
        NautilusMenuItem* choice = items.onlySubmenuItem();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(label(choice), "New viewing from this folder");
        EXPECT_EQ(activateAndRecord(choice), expectedUrl(row.urlTail));
    }
}

// Files asks for both menus at once and makes one action per item name: a selection item named like the
// background's would be replaced by it, and choosing a selected folder would open the folder shown instead.
TEST_F(ExtensionHostTest, theSelectionAndBackgroundItemsHaveNamesOfTheirOwn) {
    const std::string shoot = makeFolder(root + "/Shoot");
    MenuItems selection = fileItems(provider, {shoot});
    MenuItems background = backgroundItems(provider, root);
    ASSERT_EQ(selection.labels().size(), 1u);
    ASSERT_EQ(background.labels().size(), 1u);
    NautilusMenuItem* selected = selection.onlySubmenuItem();
    NautilusMenuItem* shown = background.onlySubmenuItem();
    ASSERT_TRUE(selected && shown);
    EXPECT_NE(name(selected), name(shown));
    EXPECT_EQ(activateAndRecord(selected), expectedUrl("%2FShoot"));
}

TEST_F(ExtensionHostTest, noItemWithoutALocalFolder) {
    const std::string gone = root + "/gone";
    EXPECT_TRUE(fileItems(provider, {gone + "/file.jpg"}).labels().empty()) << "the folder shown does not exist";
    EXPECT_TRUE(backgroundItems(provider, gone).labels().empty());
    EXPECT_TRUE(fileItems(provider, {}).labels().empty()) << "nothing selected";
    EXPECT_TRUE(remoteBackgroundItems(provider, "sftp://studio.example/shoots").labels().empty());
}

TEST_F(ExtensionHostTest, noMenuAtAllWhileTheSiblingApplicationIsInstalled) {
    const std::string shoot = makeFolder(root + "/Shoot");
    setSiblingInstalled(true);
    EXPECT_TRUE(fileItems(provider, {shoot}).labels().empty());
    EXPECT_TRUE(backgroundItems(provider, shoot).labels().empty());
    // Removing it brings the menu back without restarting the file manager.
    setSiblingInstalled(false);
    EXPECT_EQ(fileItems(provider, {shoot}).labels(), (std::vector<std::string>{"Corvane"}));
}

}  // namespace
}  // namespace corvane::test
