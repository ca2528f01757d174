/*
 * Completes a set of store hooks by giving each one left empty a working default, and leaves those
 * the caller set untouched. The defaults log errors, make a sync client that adds nothing to its
 * base class, read starter assets from the bundled resources and use the platform's standard
 * services.
 */
#include "store/core/StoreHooks.h"

#include "platform/AudioDuration.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

#include <QFile>

namespace corvane::store {
namespace {

class InactiveSyncClient final : public SettingsSyncClient {};

}  // namespace

StoreHooks withDefaults(StoreHooks hooks) {
    if (!hooks.reportError)
        hooks.reportError = [](const QString& kind, const QString& message, const QString& context) {
            // Only the first 4000 characters of the context are logged, which bounds the length of
            // the line.
            platform::logLine(QStringLiteral("Corvane: error report (") + kind + QStringLiteral("): ") + message +
                              QStringLiteral(": ") + context.left(4000));
        };
    if (!hooks.makeSyncClient)
        hooks.makeSyncClient = [](StudioCatalogue&) -> std::unique_ptr<SettingsSyncClient> {
            return std::make_unique<InactiveSyncClient>();
        };
    if (!hooks.starterAsset)
        hooks.starterAsset = [](const QString& name) -> std::optional<QByteArray> {
            QFile file(QStringLiteral(":/starter/") + name);
            // An asset that does not exist fails to open, which becomes "none" rather than empty
            // bytes.
            if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
            return file.readAll();
        };
    // An empty list counts as not set, so passing one does not switch the default off.
    if (hooks.retiredStarterSongs.empty())
        hooks.retiredStarterSongs = {
            QByteArray::fromHex("b4a8df35896d1dd00f4e191bff6c2b6cb368e805898f87a05201632f3ac2babb")};
    if (!hooks.audioDuration) hooks.audioDuration = [](const QString& path) { return platform::audioDuration(path); };
    if (!hooks.preferences) hooks.preferences = &platform::Preferences::standard();
    if (!hooks.clock) hooks.clock = &platform::Clock::steady();
    return hooks;
}

}  // namespace corvane::store
