#pragma once
// How the sync's status tells that shared mouldings and rooms are held back until their pictures arrive, and
// names a file the server keeps failing to give: the same words wherever a status is shown (the settings page's
// sync section, the sidebar's sync button).

#include <QString>

#include <cstddef>
#include <optional>

namespace corvane::services::sync {
struct SyncStatus;
}

namespace corvane::ui {

/// What a status that is not running or failed says: "Synced 14:05" (the time in the locale's short form) after
/// a sync, "Not synced yet" before any.
QString syncEndedText(const services::sync::SyncStatus& status);

/// What a status says while `waiting` mouldings and rooms wait for their pictures, or files keep failing to
/// arrive (`SyncStatus::failing`), changes of this computer's were set aside (`SyncStatus::setAside`), and when the
/// client asks for files again by itself: "Synced 14:05 · 3 items are
/// waiting for their pictures · the picture of Oak failed 3 syncs in a row · tries again at 14:10". None while
/// nothing waits or fails, and while a sync runs or after one failed (a failure says its own).
std::optional<QString> syncStatusWithWaiting(const services::sync::SyncStatus& status, std::size_t waiting);

/// What a status says while a change of this computer's is not saved (`unsavedHere`): a sync that ended, or none
/// yet, would read as if every change here were sent. None otherwise, and while a sync runs or after one failed (a
/// failure says its own).
std::optional<QString> syncStatusUnsaved(const services::sync::SyncStatus& status, bool unsavedHere);

}  // namespace corvane::ui
