#include "ui/account/SyncWaiting.h"

#include "platform/Format.h"
#include "services/sync/SettingsSync.h"

#include <QLocale>

#include <cstdint>

namespace corvane::ui {

namespace {

/// "1 item is waiting for its picture", "3 items are waiting for their pictures".
QString syncWaitingText(std::size_t count) {
    return count == 1
               ? QStringLiteral("1 item is waiting for its picture")
               : platform::format::lld(std::int64_t(count)) + QStringLiteral(" items are waiting for their pictures");
}

}  // namespace

QString syncEndedText(const services::sync::SyncStatus& status) {
    if (status.kind == services::sync::SyncStatus::Kind::synced)
        return QStringLiteral("Synced ") + QLocale().toString(status.at.time(), QLocale::ShortFormat);
    return QStringLiteral("Not synced yet");
}

std::optional<QString> syncStatusWithWaiting(const services::sync::SyncStatus& status, std::size_t waiting) {
    using Kind = services::sync::SyncStatus::Kind;
    if (status.kind != Kind::synced && status.kind != Kind::idle) return std::nullopt;
    if (waiting == 0 && status.failing.isEmpty() && status.setAside.isEmpty() && status.shortened.isEmpty() &&
        !status.retryAt.isValid())
        return std::nullopt;
    QString text = syncEndedText(status);
    if (waiting > 0) text += QStringLiteral(" \u00B7 ") + syncWaitingText(waiting);
    if (!status.failing.isEmpty()) text += QStringLiteral(" \u00B7 ") + status.failing;
    if (!status.setAside.isEmpty()) text += QStringLiteral(" \u00B7 ") + status.setAside;
    if (!status.shortened.isEmpty()) text += QStringLiteral(" \u00B7 ") + status.shortened;
    // Files that did not come for a reason that may pass are asked for again by the client itself.
    if (status.retryAt.isValid())
        text +=
            QStringLiteral(" \u00B7 tries again at ") + QLocale().toString(status.retryAt.time(), QLocale::ShortFormat);
    return text;
}

std::optional<QString> syncStatusUnsaved(const services::sync::SyncStatus& status, bool unsavedHere) {
    using Kind = services::sync::SyncStatus::Kind;
    if (!unsavedHere || (status.kind != Kind::synced && status.kind != Kind::idle)) return std::nullopt;
    return QStringLiteral("Not synced: the latest changes here are not saved");
}

}  // namespace corvane::ui
