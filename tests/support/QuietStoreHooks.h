#pragma once
// Hooks for a test's own content store: its preferences, and no error reports, starter assets or audio probes.

#include "platform/Preferences.h"
#include "store/core/StoreHooks.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::test {

/// The hooks of a quiet store on `prefs` (which must outlive the store).
inline store::StoreHooks quietStoreHooks(platform::Preferences& prefs) {
    store::StoreHooks hooks;
    hooks.preferences = &prefs;
    hooks.reportError = [](const QString&, const QString&, const QString&) {};
    hooks.starterAsset = [](const QString&) -> std::optional<QByteArray> { return std::nullopt; };
    hooks.audioDuration = [](const QString&) { return 0.0; };
    return hooks;
}

}  // namespace corvane::test
