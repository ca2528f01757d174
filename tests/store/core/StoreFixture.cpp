/*
 * Gives tests a document whose hooks record error reports and return made-up assets and durations.
 * Stores made in one test share its preferences file, so making a second one acts as a restart.
 */
#include "StoreFixture.h"

namespace corvane::test {

void StoreTest::SetUp() {
    IsolatedTest::SetUp();
    m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/store-prefs.ini"));
}

void StoreTest::TearDown() {
    m_prefs.reset();
    IsolatedTest::TearDown();
}

std::unique_ptr<store::FolioDocument> StoreTest::makeDocument() {
    return std::make_unique<store::FolioDocument>(hooks());
}


store::StoreHooks StoreTest::hooks() {
    store::StoreHooks hooks;
    hooks.preferences = m_prefs.get();
    // Copied when the hooks are built, so a test sets storeClock before it calls makeDocument.
    hooks.clock = storeClock;
    hooks.reportError = [this](const QString& kind, const QString& message, const QString& context) {
        reports.append(kind + QLatin1Char('|') + message);
        reportContexts.append(context);
    };
    hooks.starterAsset = [this](const QString& name) -> std::optional<QByteArray> {
        // Read at each call, so it can change after a store is made.
        if (!starterAssetsAvailable) return std::nullopt;
        return QByteArray("asset:") + name.toUtf8();
    };
    hooks.retiredStarterSongs = retiredStarterSongs;
    hooks.audioDuration = [](const QString&) { return 42.0; };
    return hooks;
}

void StoreTest::skipStarterContent() {
    m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
}

}  // namespace corvane::test
