#include "ui/account/SyncWaiting.h"

#include "platform/Format.h"
#include "services/sync/SettingsSync.h"

#include <QLocale>

#include <cstdint>

namespace corvane::ui {

QString syncEndedText(const services::sync::SyncStatus& status) {
    if (status.kind == services::sync::SyncStatus::Kind::synced)
        return QStringLiteral("Synced ") + QLocale().toString(status.at.time(), QLocale::ShortFormat);
    return QStringLiteral("Not synced yet");
}

QString syncWaitingText(std::size_t count) {
    return count == 1
               ? QStringLiteral("1 item is waiting for its picture")
               : platform::format::lld(std::int64_t(count)) + QStringLiteral(" items are waiting for their pictures");
}

}  // namespace corvane::ui
