#pragma once
// A test against the stand-in backend running in this process over a data folder of the test's own, with
// accounts signed up through the application's account client. Lives on the test's thread.

#include "ScriptedServer.h"
#include "core/BackendServer.h"
#include "platform/Preferences.h"
#include "services/AuthManager.h"
#include "services/TokenStore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace corvane::test {

class StandInTest : public IsolatedTest {
protected:
    static constexpr const char* kStandInKey = "cv_publishable_localbackend_standin_0123456789";

    void SetUp() override {
        IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        backend::BackendConfig config;
        config.dataDir = standInData();
        config.anonKey = kStandInKey;
        auto started = backend::BackendServer::start(config, 0);
        ASSERT_TRUE(started.has_value()) << started.error().toStdString();
        m_server = std::move(*started);
    }
    /// The stand-in's data folder.
    QString standInData() const { return root() + QStringLiteral("/backend"); }
    services::BackendConfig clientConfig() const {
        services::BackendConfig config;
        config.baseUrl = m_server->baseUrl();
        config.publishableKey = kStandInKey;
        return config;
    }
    /// Signs up a new account and gives its profile id and access token.
    std::pair<QString, QByteArray> account(const QString& email) {
        services::AuthManager auth(clientConfig(), std::make_unique<services::MemoryTokenStore>(), m_prefs.get());
        EXPECT_TRUE(finish(
            auth.signUp(QStringLiteral("A"), QStringLiteral("B"), email, QString(), QStringLiteral("secret-pass-1"))));
        EXPECT_TRUE(auth.state().isAuthenticated());
        return {auth.state().profile.id, auth.tokenStore().tokens().value().accessToken.toUtf8()};
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<backend::BackendServer> m_server;
};

}  // namespace corvane::test
