#pragma once
// What the store needs from services built elsewhere, handed in at construction so that the store links
// none of them: the error reporter, the settings-sync client, the starter assets, audio durations and the
// preferences. Every hook has a working default, so tests replace only what they look at.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::platform {
class Clock;
class Preferences;
}

namespace corvane::store {

class StudioCatalogue;

/// The settings-sync client as the store sees it: created on the first read of StudioCatalogue::sync().
class SettingsSyncClient {
public:
    virtual ~SettingsSyncClient() = default;
};

struct StoreHooks {
    /// Sends one error record (kind, message, context) to the backend; must not block. Default: logs it.
    std::function<void(const QString& kind, const QString& message, const QString& context)> reportError;
    /// Makes the settings-sync client for the store. Default: a client that does nothing.
    std::function<std::unique_ptr<SettingsSyncClient>(StudioCatalogue&)> makeSyncClient;
    /// The bytes of a named starter asset ("StarterFrame01BrushedBlack", …); none when there is no such asset.
    /// Default: the application's bundled resources.
    std::function<std::optional<QByteArray>(const QString& name)> starterAsset;
    /// SHA-256 digests of starter songs that earlier versions seeded; a start replaces an unchanged copy that a
    /// track still plays with today's song, once. Default: the short song of the first versions.
    std::vector<QByteArray> retiredStarterSongs;
    /// Duration of an audio file in seconds, 0 when it cannot be read. Default: a libavformat probe.
    std::function<double(const QString& path)> audioDuration;
    /// The preferences store. Default: platform::Preferences::standard().
    platform::Preferences* preferences = nullptr;
    /// The clock the debounced save waits on. Default: platform::Clock::steady().
    const platform::Clock* clock = nullptr;
};

/// Fills every empty hook with its default.
StoreHooks withDefaults(StoreHooks hooks);

}  // namespace corvane::store
