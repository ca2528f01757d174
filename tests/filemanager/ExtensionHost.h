#pragma once
// The test host of the file-manager extension: loads the built module the way GNOME Files does, fakes the file
// manager's file-info objects, reads menus and records the URL a menu item opens. Also the program's own entry,
// which doubles as the recording URL handler. One thread.

#include <nautilus-extension.h>

#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

/// The test's private folder in /tmp (letters, digits and slashes only); its XDG folders live inside.
const std::string& testRoot();

std::string makeFolder(const std::string& path);
std::string makeFile(const std::string& path);
void removeTree(const std::string& path);

/// Loads the module through nautilus_module_initialize and makes the first listed type; null on failure.
NautilusMenuProvider* loadMenuProvider();
/// The types nautilus_module_list_types gives.
std::vector<GType> listedTypes();

/// Menu items returned by the provider, released with this object.
class MenuItems {
public:
    explicit MenuItems(GList* items) : m_items(items) {}
    MenuItems(MenuItems&& other) noexcept : m_items(std::exchange(other.m_items, nullptr)) {}
    MenuItems(const MenuItems&) = delete;
    MenuItems& operator=(const MenuItems&) = delete;
    ~MenuItems();
    std::vector<std::string> labels() const;
    /// The single item of the first item's submenu; null unless there is exactly one.
    NautilusMenuItem* onlySubmenuItem() const;

private:
    GList* m_items;
    mutable GList* m_submenuItems = nullptr;
};

/// The items for a selection of these paths, in order (a fake file-info object per path).
MenuItems fileItems(NautilusMenuProvider* provider, const std::vector<std::string>& paths);
/// The items for the background of the folder `path`.
MenuItems backgroundItems(NautilusMenuProvider* provider, const std::string& path);
/// The items for the background of a folder that has only a URI (a remote share).
MenuItems remoteBackgroundItems(NautilusMenuProvider* provider, const std::string& uri);

std::string label(NautilusMenuItem* item);
/// The item's name, which the file manager makes its action's name.
std::string name(NautilusMenuItem* item);
/// Activates `item` and returns the URL that reached the URL handler ("" when none arrived).
std::string activateAndRecord(NautilusMenuItem* item);
/// Adds or removes a desktop entry of the sibling application among the system's applications.
void setSiblingInstalled(bool installed);

}  // namespace corvane::test
