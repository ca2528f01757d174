/*
 * Runs the tests inside a process that plays the file manager, and runs again as the URL handler
 * those tests trigger. main prepares a private folder tree and environment, then loadMenuProvider
 * opens the extension and returns its provider. The menu functions wrap paths or URIs in fake
 * file-info objects, pass them to that provider and hand back the items in an owning MenuItems.
 * Activating an item makes GIO start this program a second time, and the two processes meet
 * through one record file whose path travels in an environment variable.
 */
#include "ExtensionHost.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gmodule.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace corvane::test {

namespace {

// Set once by main before the tests run. It stays empty in the handler process, which takes its
// record path from the environment instead.
std::string g_root;

std::string recordPath() { return g_root + "/handoff-record"; }
std::string siblingEntryPath() { return g_root + "/system/applications/corvane-copy.desktop"; }

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// on return; the handler's rename relies on this. Parent folders are not created.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file-info object as the file manager hands it over: only its location matters to the extension.
struct FakeFileInfo {
    // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent.
    GObject parent_instance;
    // Owned reference, taken over in fakeInfo and released in finalize.
    GFile* location;
};
struct FakeFileInfoClass {
    GObjectClass parent_class;
};

GType fake_file_info_get_type();
void fake_file_info_iface_init(NautilusFileInfoInterface* iface);

G_DEFINE_TYPE_WITH_CODE(FakeFileInfo, fake_file_info, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(NAUTILUS_TYPE_FILE_INFO, fake_file_info_iface_init))

void fake_file_info_finalize(GObject* object) {
    g_clear_object(&reinterpret_cast<FakeFileInfo*>(object)->location);
    G_OBJECT_CLASS(fake_file_info_parent_class)->finalize(object);
}
void fake_file_info_class_init(FakeFileInfoClass* klass) { G_OBJECT_CLASS(klass)->finalize = fake_file_info_finalize; }
void fake_file_info_init(FakeFileInfo* self) { self->location = nullptr; }

// Returns a new reference that the caller must release, so the object's own reference survives the
// call.
GFile* fake_get_location(NautilusFileInfo* info) {
    return G_FILE(g_object_ref(reinterpret_cast<FakeFileInfo*>(info)->location));
}
GFile* fake_get_parent_location(NautilusFileInfo* info) {
    return g_file_get_parent(reinterpret_cast<FakeFileInfo*>(info)->location);
}
// Asks the disk on each call. A path that does not exist has an unknown type and so counts as no
// directory.
gboolean fake_is_directory(NautilusFileInfo* info) {
    return g_file_query_file_type(reinterpret_cast<FakeFileInfo*>(info)->location, G_FILE_QUERY_INFO_NONE, nullptr) ==
           G_FILE_TYPE_DIRECTORY;
}
char* fake_get_uri(NautilusFileInfo* info) { return g_file_get_uri(reinterpret_cast<FakeFileInfo*>(info)->location); }

void fake_file_info_iface_init(NautilusFileInfoInterface* iface) {
    iface->get_location = fake_get_location;
    iface->get_parent_location = fake_get_parent_location;
    iface->is_directory = fake_is_directory;
    iface->get_uri = fake_get_uri;
}

// Takes over the caller's reference to `location`, so a fresh GFile can be passed straight in
// without being released afterwards.
NautilusFileInfo* fakeInfo(GFile* location) {
    auto* info = static_cast<FakeFileInfo*>(g_object_new(fake_file_info_get_type(), nullptr));
    info->location = location;
    return NAUTILUS_FILE_INFO(info);
}

// The type module the file manager gives each extension: loading it runs the module's initialize function.
using InitializeFunction = void (*)(GTypeModule*);
using ListTypesFunction = void (*)(const GType**, int*);
// Both pointers are filled by loadMenuProvider. They are globals because the load callback
// receives nothing but the GTypeModule.
InitializeFunction g_initialize = nullptr;
ListTypesFunction g_listTypes = nullptr;

struct HostModule {
    GTypeModule parent_instance;
};
struct HostModuleClass {
    GTypeModuleClass parent_class;
};
G_DEFINE_TYPE(HostModule, host_module, G_TYPE_TYPE_MODULE)
gboolean host_module_load(GTypeModule* module) {
    g_initialize(module);
    return TRUE;
}
void host_module_unload(GTypeModule*) {}
void host_module_class_init(HostModuleClass* klass) {
    G_TYPE_MODULE_CLASS(klass)->load = host_module_load;
    G_TYPE_MODULE_CLASS(klass)->unload = host_module_unload;
}
void host_module_init(HostModule*) {}

}  // namespace

const std::string& testRoot() { return g_root; }

std::string makeFolder(const std::string& path) {
    g_mkdir_with_parents(path.c_str(), 0700);
    return path;
}

// The content is a placeholder. The folder must exist already, since opening the stream does not
// make it.
std::string makeFile(const std::string& path) {
    writeFile(path, "not a picture");
    return path;
}

// A path that cannot be opened as a directory is unlinked as a file, which also makes a missing
// path harmless. g_dir_read_name leaves out "." and "..", so the recursion ends, and each folder
// is empty by the time g_rmdir reaches it.
void removeTree(const std::string& path) {
    GDir* dir = g_dir_open(path.c_str(), 0, nullptr);
    if (dir) {
        while (const char* name = g_dir_read_name(dir)) removeTree(path + "/" + name);
        g_dir_close(dir);
        g_rmdir(path.c_str());
    } else {
        g_unlink(path.c_str());
    }
}

NautilusMenuProvider* loadMenuProvider() {
    GModule* module = g_module_open(CORVANE_EXTENSION_MODULE, G_MODULE_BIND_LOCAL);
    if (!module) {
        ADD_FAILURE() << g_module_error();
        return nullptr;
    }
    // All three entry points must be present for the module to count as an extension, although
    // shutdown is not called here.
    gpointer initialize = nullptr, listTypes = nullptr, shutdown = nullptr;
    if (!g_module_symbol(module, "nautilus_module_initialize", &initialize) ||
        !g_module_symbol(module, "nautilus_module_list_types", &listTypes) ||
        !g_module_symbol(module, "nautilus_module_shutdown", &shutdown)) {
        ADD_FAILURE() << "the module lacks the extension interface";
        return nullptr;
    }
    g_initialize = reinterpret_cast<InitializeFunction>(initialize);
    g_listTypes = reinterpret_cast<ListTypesFunction>(listTypes);
    // The module and this host object are kept for the rest of the process: the registered types
    // and the stored function pointers depend on them.
    auto* host = G_TYPE_MODULE(g_object_new(host_module_get_type(), nullptr));
    g_type_module_set_name(host, "corvane-view-nautilus");
    if (!g_type_module_use(host)) return nullptr;
    const std::vector<GType> types = listedTypes();
    if (types.empty() || !g_type_is_a(types[0], NAUTILUS_TYPE_MENU_PROVIDER)) return nullptr;
    return NAUTILUS_MENU_PROVIDER(g_object_new(types[0], nullptr));
}

// Needs a successful symbol lookup in loadMenuProvider first. The array is copied, so callers hold
// no pointer into the module.
std::vector<GType> listedTypes() {
    const GType* types = nullptr;
    int count = 0;
    g_listTypes(&types, &count);
    return std::vector<GType>(types, types + count);
}

MenuItems::~MenuItems() {
    if (m_submenuItems) nautilus_menu_item_list_free(m_submenuItems);
    if (m_items) nautilus_menu_item_list_free(m_items);
}

std::vector<std::string> MenuItems::labels() const {
    std::vector<std::string> labels;
    for (GList* item = m_items; item; item = item->next) labels.push_back(label(NAUTILUS_MENU_ITEM(item->data)));
    return labels;
}

// The returned item is borrowed from m_submenuItems, so it must not be used after this object is
// gone. A repeated call frees the previous list before fetching a new one.
NautilusMenuItem* MenuItems::onlySubmenuItem() const {
    if (!m_items) return nullptr;
    NautilusMenu* submenu = nullptr;
    // g_object_get hands out a new reference to the submenu, hence the unref once its items have
    // been fetched.
    g_object_get(m_items->data, "menu", &submenu, nullptr);
    if (!submenu) return nullptr;
    if (m_submenuItems) nautilus_menu_item_list_free(m_submenuItems);
    m_submenuItems = nautilus_menu_get_items(submenu);
    g_object_unref(submenu);
    if (g_list_length(m_submenuItems) != 1) return nullptr;
    return NAUTILUS_MENU_ITEM(m_submenuItems->data);
}

MenuItems fileItems(NautilusMenuProvider* provider, const std::vector<std::string>& paths) {
    GList* files = nullptr;
    // Appending keeps the selection order, which decides the folder acted on when several are
    // selected. No paths give a null list, which is GLib's empty list.
    for (const std::string& path : paths) files = g_list_append(files, fakeInfo(g_file_new_for_path(path.c_str())));
    MenuItems items(nautilus_menu_provider_get_file_items(provider, files));
    g_list_free_full(files, g_object_unref);
    return items;
}

MenuItems backgroundItems(NautilusMenuProvider* provider, const std::string& path) {
    NautilusFileInfo* folder = fakeInfo(g_file_new_for_path(path.c_str()));
    MenuItems items(nautilus_menu_provider_get_background_items(provider, folder));
    g_object_unref(folder);
    return items;
}

MenuItems remoteBackgroundItems(NautilusMenuProvider* provider, const std::string& uri) {
    // Making a GFile from a URI does no I/O, so the share need not exist or be reachable.
    NautilusFileInfo* folder = fakeInfo(g_file_new_for_uri(uri.c_str()));
    MenuItems items(nautilus_menu_provider_get_background_items(provider, folder));
    g_object_unref(folder);
    return items;
}

namespace {

std::string stringProperty(NautilusMenuItem* item, const char* property) {
    char* text = nullptr;
    g_object_get(item, property, &text, nullptr);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

}  // namespace

std::string label(NautilusMenuItem* item) { return stringProperty(item, "label"); }
std::string name(NautilusMenuItem* item) { return stringProperty(item, "name"); }

std::string activateAndRecord(NautilusMenuItem* item) {
    // Removes the record of an earlier activation, which the wait below would otherwise take for
    // this one.
    g_unlink(recordPath().c_str());
    nautilus_menu_item_activate(item);
    // The handler is a process of its own: wait for its record (it renames it into place whole), for at most a
    // minute so that a handler that never runs fails the test instead of hanging it.
    for (int i = 0; i < 3000 && !g_file_test(recordPath().c_str(), G_FILE_TEST_EXISTS); ++i) g_usleep(20000);
    // If the wait ran out after 3000 polls of 20 ms, the file cannot be opened and the result is
    // "".
    return readFile(recordPath());
}

// Removing an entry that is not there does nothing, so the fixture can call this with false after
// each test.
void setSiblingInstalled(bool installed) {
    if (installed)
        writeFile(siblingEntryPath(),
                  "[Desktop Entry]\nType=Application\nName=Corvane Copy\nExec=true %u\n"
                  "MimeType=x-scheme-handler/corvanecopy;\n");
    else
        g_unlink(siblingEntryPath().c_str());
}

}  // namespace corvane::test

using corvane::test::g_root;

int main(int argc, char** argv) {
    // Started by GIO as the URL handler: keep the URL for the test and stop.
    if (argc == 3 && std::strcmp(argv[1], "--record-handoff") == 0) {
        const char* record = g_getenv("CORVANE_HANDOFF_RECORD");
        if (!record) return 1;
        // The partial file sits beside the record, so the rename stays within one file system and
        // the waiting test sees either no record or a complete one.
        const std::string partial = std::string(record) + ".part";
        corvane::test::writeFile(partial, argv[2]);
        return g_rename(partial.c_str(), record) == 0 ? 0 : 1;
    }
    // The URL handler and the sibling application are found through these folders alone. The folder is made in
    // /tmp itself, whatever TMPDIR says, so that its name is letters, digits and slashes only and the expected
    // URLs can be written out by hand.
    char root[] = "/tmp/cvfmXXXXXX";
    if (!g_mkdtemp(root)) return 1;
    g_root = root;
    // Set before anything asks GLib for these folders, because GLib reads the variables once and
    // keeps the answer. The handler process inherits the environment, and with it the record path.
    g_setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), TRUE);
    g_setenv("XDG_DATA_DIRS", (g_root + "/system").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), TRUE);
    g_setenv("CORVANE_HANDOFF_RECORD", corvane::test::recordPath().c_str(), TRUE);
    corvane::test::makeFolder(g_root + "/data/applications");
    corvane::test::makeFolder(g_root + "/system/applications");
    corvane::test::makeFolder(g_root + "/config");
    // Gives the absolute path of the running program, so the desktop entry starts this same
    // binary. The entry quotes it in case it contains spaces.
    char* self = g_file_read_link("/proc/self/exe", nullptr);
    corvane::test::writeFile(g_root + "/data/applications/corvane-view-test.desktop",
                             std::string("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\nExec=\"") +
                                 self + "\" --record-handoff %u\nMimeType=x-scheme-handler/corvaneview;\n");
    g_free(self);
    corvane::test::writeFile(g_root + "/config/mimeapps.list",
                             "[Default Applications]\nx-scheme-handler/corvaneview=corvane-view-test.desktop\n");

    ::testing::InitGoogleTest(&argc, argv);
    // The result is held back so that the folder tree is removed before the process exits with it.
    const int result = RUN_ALL_TESTS();
    corvane::test::removeTree(g_root);
    return result;
}
