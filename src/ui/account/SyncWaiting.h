#pragma once
// How the sync's status tells that shared mouldings and rooms are held back until their pictures arrive: the
// same words wherever a status is shown (the settings page's sync section, the sidebar's sync button).

#include <QString>

#include <cstddef>

namespace corvane::services::sync {
struct SyncStatus;
}

namespace corvane::ui {

/// What a status that is not running or failed says: "Synced 14:05" (the time in the locale's short form) after
/// a sync, "Not synced yet" before any.
QString syncEndedText(const services::sync::SyncStatus& status);

/// "1 item is waiting for its picture", "3 items are waiting for their pictures".
QString syncWaitingText(std::size_t count);

}  // namespace corvane::ui
