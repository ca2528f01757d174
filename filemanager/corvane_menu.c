/* The GNOME Files (Nautilus 43+) extension of Corvane View: a "Corvane" item whose submenu holds "New viewing from
 * this folder", on the selected items' menu and on a folder's background menu. Choosing it hands the folder to the
 * application as a "corvaneview://new-folio" URL opened through GIO, which starts the application when needed.
 * Files loads this module into its own process and calls everything on its main thread; the module keeps no state.
 * It shares no code with the application: the URL is all that crosses. */

#include "handoff_url.h"

#include <gio/gio.h>
#include <nautilus-extension.h>

#include <stdlib.h>
#include <string.h>

/* While the sibling offload application is installed it brings a folder menu of its own, so this one stays away.
 * "Installed" is an XDG desktop entry that handles its URL scheme. */
static const char k_sibling_scheme_type[] = "x-scheme-handler/corvanecopy";

#define CORVANE_TYPE_MENU (corvane_menu_get_type())
G_DECLARE_FINAL_TYPE(CorvaneMenu, corvane_menu, CORVANE, MENU, GObject)

struct _CorvaneMenu {
    GObject parent_instance;
};

static void corvane_menu_provider_init(NautilusMenuProviderInterface* iface);

G_DEFINE_DYNAMIC_TYPE_EXTENDED(CorvaneMenu, corvane_menu, G_TYPE_OBJECT, G_TYPE_FLAG_FINAL,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(NAUTILUS_TYPE_MENU_PROVIDER, corvane_menu_provider_init))

static void corvane_menu_class_init(CorvaneMenuClass* klass) { (void)klass; }
static void corvane_menu_class_finalize(CorvaneMenuClass* klass) { (void)klass; }
static void corvane_menu_init(CorvaneMenu* self) { (void)self; }

/* True when one desktop entry of the folder `dir` lists the sibling's URL scheme among its MIME types and is not
 * hidden. Sub-folders count too (vendor prefixes). */
static gboolean folder_has_sibling(const char* dir, int depth) {
    GDir* listing = g_dir_open(dir, 0, NULL);
    if (listing == NULL) return FALSE;
    gboolean found = FALSE;
    const char* name;
    while (!found && (name = g_dir_read_name(listing)) != NULL) {
        char* path = g_build_filename(dir, name, NULL);
        if (g_str_has_suffix(name, ".desktop")) {
            GKeyFile* entry = g_key_file_new();
            if (g_key_file_load_from_file(entry, path, G_KEY_FILE_NONE, NULL) &&
                !g_key_file_get_boolean(entry, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN, NULL)) {
                char** types = g_key_file_get_string_list(entry, G_KEY_FILE_DESKTOP_GROUP,
                                                          G_KEY_FILE_DESKTOP_KEY_MIME_TYPE, NULL, NULL);
                found = types != NULL && g_strv_contains((const char* const*)types, k_sibling_scheme_type);
                g_strfreev(types);
            }
            g_key_file_free(entry);
        } else if (depth < 2 && g_file_test(path, G_FILE_TEST_IS_DIR)) {
            found = folder_has_sibling(path, depth + 1);
        }
        g_free(path);
    }
    g_dir_close(listing);
    return found;
}

/* Read afresh for every menu: the sibling can be installed or removed while Files runs. */
static gboolean sibling_installed(void) {
    char* user = g_build_filename(g_get_user_data_dir(), "applications", NULL);
    gboolean found = folder_has_sibling(user, 0);
    g_free(user);
    for (const char* const* dir = g_get_system_data_dirs(); !found && *dir != NULL; ++dir) {
        char* applications = g_build_filename(*dir, "applications", NULL);
        found = folder_has_sibling(applications, 0);
        g_free(applications);
    }
    return found;
}

/* The local path of `location` when it is an existing folder, else NULL. */
static char* folder_path(GFile* location) {
    if (location == NULL) return NULL;
    char* path = g_file_get_path(location);
    if (path != NULL && !g_file_test(path, G_FILE_TEST_IS_DIR)) g_clear_pointer(&path, g_free);
    return path;
}

static char* info_folder_path(NautilusFileInfo* info) {
    GFile* location = nautilus_file_info_get_location(info);
    char* path = folder_path(location);
    g_clear_object(&location);
    return path;
}

static void free_path(gpointer path, GClosure* closure) {
    (void)closure;
    g_free(path);
}

static void open_new_viewing(NautilusMenuItem* item, gpointer user_data) {
    (void)item;
    char* url = corvane_handoff_url(user_data);
    if (url == NULL) return;
    /* Whether the application answered is not examined: a menu has no way to say so. */
    g_app_info_launch_default_for_uri(url, NULL, NULL);
    free(url);
}

/* The "Corvane" item acting on the folder `path` (taken), or an empty list when there is no folder or the sibling
 * application is installed. Files turns each item into an action named after the item, and it asks for both menus
 * at once: the selection's items and the background's must have names of their own, or choosing one would act
 * on the other's folder. `menu` ("Selection", "Background") makes them differ. */
static GList* menu_for(char* path, const char* menu) {
    if (path == NULL) return NULL;
    if (sibling_installed()) {
        g_free(path);
        return NULL;
    }
    char* top_name = g_strconcat("CorvaneView::", menu, "::Corvane", NULL);
    char* viewing_name = g_strconcat("CorvaneView::", menu, "::NewViewing", NULL);
    NautilusMenuItem* top = nautilus_menu_item_new(top_name, "Corvane", NULL, NULL);
    NautilusMenu* submenu = nautilus_menu_new();
    NautilusMenuItem* viewing = nautilus_menu_item_new(viewing_name, "New viewing from this folder", NULL, NULL);
    g_free(top_name);
    g_free(viewing_name);
    g_signal_connect_data(viewing, "activate", G_CALLBACK(open_new_viewing), path, free_path, 0);
    nautilus_menu_append_item(submenu, viewing);
    g_object_unref(viewing);
    nautilus_menu_item_set_submenu(top, submenu);
    g_object_unref(submenu);
    return g_list_append(NULL, top);
}

/* The first selected item when it is a folder, else the folder it lies in (the one shown). */
static GList* get_file_items(NautilusMenuProvider* provider, GList* files) {
    (void)provider;
    if (files == NULL) return NULL;
    NautilusFileInfo* first = NAUTILUS_FILE_INFO(files->data);
    char* path = info_folder_path(first);
    if (path == NULL) {
        GFile* parent = nautilus_file_info_get_parent_location(first);
        path = folder_path(parent);
        g_clear_object(&parent);
    }
    return menu_for(path, "Selection");
}

static GList* get_background_items(NautilusMenuProvider* provider, NautilusFileInfo* current_folder) {
    (void)provider;
    if (current_folder == NULL) return NULL;
    return menu_for(info_folder_path(current_folder), "Background");
}

static void corvane_menu_provider_init(NautilusMenuProviderInterface* iface) {
    iface->get_file_items = get_file_items;
    iface->get_background_items = get_background_items;
}

static GType provider_types[1];

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    corvane_menu_register_type(module);
    provider_types[0] = CORVANE_TYPE_MENU;
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** types, int* num_types) {
    *types = provider_types;
    *num_types = G_N_ELEMENTS(provider_types);
}
