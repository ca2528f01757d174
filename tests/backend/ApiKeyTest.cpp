// Every request must carry the publishable API key; a bearer token that is neither the key nor a valid
// access token is refused.
#include "BackendHarness.h"

namespace corvane::backend::test {
namespace {

using ApiKeyTest = BackendTest;

// Pairs each of the four keys with each of the eight calls, 32 requests in all, and expects 401
// with the key's own message. A key one byte short and one a byte too long are among them, so a
// comparison that stops at the shorter length would be caught.
TEST_F(ApiKeyTest, RequestsWithoutTheRightKeyAreRefusedAndChangeNothing) {
    const QByteArray key(kKey);
    const struct Key {
        const char* name;
        QByteArray value;
        const char* message;
    } keys[] = {
        {"missing", {}, "No API key found in request"},
        {"wrong", "cvpk_test_wrong", "Invalid API key"},
        {"prefix of the key", key.left(key.size() - 1), "Invalid API key"},
        {"key with more after it", key + "x", "Invalid API key"},
    };
    // The calls reach sign-in, table, storage and unknown paths. The last one must also answer 401
    // rather than 404, which means the key is judged before the path is looked up.
    const struct Call {
        QByteArray method;
        QString target;
        QByteArray body;
    } calls[] = {
        {"POST", QStringLiteral("/auth/v1/signup"), R"({"email":"ann@example.com","password":"correct horse"})"},
        {"POST", QStringLiteral("/auth/v1/token?grant_type=password"), R"({"email":"a@b.c","password":"x"})"},
        {"POST", QStringLiteral("/auth/v1/recover"), R"({"email":"ann@example.com"})"},
        {"GET", QStringLiteral("/rest/v1/app_releases?id=eq.velmoraviewer"), {}},
        {"POST", QStringLiteral("/rest/v1/app_errors"), R"({"kind":"error","message":"m"})"},
        {"POST", QStringLiteral("/storage/v1/object/incoming-orders/A.pdf"), "%PDF"},
        {"GET", QStringLiteral("/storage/v1/object/velmoraviewer-assets/music/a.mp3"), {}},
        {"GET", QStringLiteral("/nothing/here"), {}},
    };
    for (const Key& k : keys)
        for (const Call& c : calls) {
            // The bearer holds the right key in every request, so it must not make up for a
            // missing or wrong value in k.value.
            const Reply r = send(c.method, c.target, c.body,
                                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + key}}, k.value);
            EXPECT_EQ(r.status, 401) << k.name << " " << c.target.toStdString();
            EXPECT_EQ(r.object().value(QStringLiteral("message")).toString(), QLatin1String(k.message))
                << k.name << " " << c.target.toStdString();
        }
    // None of the refused calls got through: the address is still free and the order name unused.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // The address and the file name here must stay the same as in the calls table; with others, a
    // refused call that had left something behind would go unnoticed.
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/A.pdf"), "%PDF", Auth::user(ann)).status, 200);
}

TEST_F(ApiKeyTest, TheKeyOrNoBearerIsAnonymousAndAnyOtherBearerMustBeAValidToken) {
    const QString releases = QStringLiteral("/rest/v1/app_releases?id=eq.velmoraviewer");
    EXPECT_EQ(get(releases, Auth::anon()).status, 200);
    EXPECT_EQ(get(releases, Auth::omitted()).status, 200);
    // The same read has just succeeded with no bearer at all. A bad bearer must therefore be
    // refused outright, not treated as an anonymous caller.
    const Reply forged = get(releases, Auth{"made-up-token", false});
    EXPECT_EQ(forged.status, 401);
    EXPECT_EQ(
        upload(QStringLiteral("/storage/v1/object/incoming-orders/B.pdf"), "%PDF", Auth{"made-up-token", false}).status,
        401);
}

}  // namespace
}  // namespace corvane::backend::test
