// The account client's wire level against a scripted server: the backend's error texts, token answers,
// the profiles row read and write, and which credential each request carries.
#include "ScriptedServer.h"
#include "model/Json.h"
#include "services/AccountRequests.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;
using corvane::test::httpAnswer;
using corvane::test::resultOf;

namespace {

// Expected in the apikey header and, while no user token is stored, also as the bearer of profile
// requests.
constexpr const char* kKey = test::kTestPublishableKey;

// One client wired to a scripted server, an empty in-memory token store and a network manager. A
// test scripts the raw answers first, then starts the request, then looks at both the result and
// what the server recorded.
class AccountRequestsTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order written here. The server
    // has to come first because the client's configuration needs its base URL, and m_requests last
    // because it takes the other members.
    AccountRequestsTest() : m_requests(test::configFor(m_server.baseUrl()), m_tokens, m_network) {}

    static json::Value signInBody() {
        json::Value body = json::Value::object();
        body["email"] = "ann@example.test";
        body["password"] = "secret1";
        return body;
    }
    // Queues one answer, sends a sign-in body and waits for the result. The result has two layers:
    // the outer one says whether the request succeeded, the inner optional whether the answer held
    // usable tokens.
    AuthResult<std::optional<Tokens>> post(const QByteArray& answer, bool expectTokens = true) {
        m_server.script({answer});
        auto task = m_requests.authPost(QStringLiteral("token?grant_type=password"), signInBody(), expectTokens);
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_TRUE(test::finish(task));
        return resultOf(task);
    }
    // Asks for "user-1" whatever the answer holds; the row with a missing id relies on that, since
    // its expected profile gets this id.
    AuthResult<std::optional<UserProfile>> fetch(const QByteArray& answer) {
        m_server.script({answer});
        auto task = m_requests.fetchProfile(QStringLiteral("user-1"));
        EXPECT_TRUE(test::finish(task));
        return resultOf(task);
    }
    // Needs at least one recorded request. A body that is not a JSON object gives an empty object,
    // so a wrong body shows up as missing values.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(m_server.requests().last().body).object(); }

    test::ScriptedServer m_server;
    QNetworkAccessManager m_network;
    MemoryTokenStore m_tokens;
    AccountRequests m_requests;
};

}  // namespace

// The rows fix the order in which the fields are tried: error_description, then msg, then message.
// A field that is not a string does not count, so the number 42 gives "HTTP 400" and not "42".
// Where no text can be read, the status code stands in for it.
TEST_F(AccountRequestsTest, FailedAuthenticationAnswersGiveTheBackendsText) {
    const struct Row {
        const char* name;
        // The row that is not UTF-8 is 12 bytes long: 8 up to the opening quote of the value, the
        // two invalid bytes, then the closing quote and brace.
        QByteArray answer;
        QString text;
    } rows[] = {
        {"error_description first", httpAnswer(400, R"({"error_description":"Invalid login credentials","msg":"m"})"),
         QStringLiteral("Invalid login credentials")},
        {"msg before message", httpAnswer(422, R"({"msg":"Password too short","message":"other"})"),
         QStringLiteral("Password too short")},
        {"message alone", httpAnswer(401, R"({"message":"No API key found in request"})"),
         QStringLiteral("No API key found in request")},
        {"not a text", httpAnswer(400, R"({"error_description":42})"), QStringLiteral("HTTP 400")},
        {"not JSON", httpAnswer(500, "Internal Server Error", "text/plain"), QStringLiteral("HTTP 500")},
        {"JSON but not an object", httpAnswer(404, R"(["msg"])"), QStringLiteral("HTTP 404")},
        {"not UTF-8", httpAnswer(500, QByteArray("{\"msg\":\"\xff\xfe\"}", 12)), QStringLiteral("HTTP 500")},
        {"empty", httpAnswer(502, {}), QStringLiteral("HTTP 502")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = post(row.answer);
        // Stops the test before error() is read from a result that holds a value.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), AuthError::message(row.text));
    }
}

// Each answer here has status 200, so the request counts as successful even when the body is not
// JSON; what varies is the inner optional. The top-level id is used only when there is no user
// object: a user without an id gives no tokens, although "top" is there to be taken.
TEST_F(AccountRequestsTest, TokenAnswers) {
    const struct Row {
        const char* name;
        QByteArray body;
        // Access token, refresh token and user id. If one of the three is missing or is not a
        // string, the expected value is empty, not a partly filled Tokens.
        std::optional<Tokens> tokens;
    } rows[] = {
        {"user object", R"({"access_token":"a","refresh_token":"r","user":{"id":"u1"},"id":"top"})",
         Tokens{QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("u1")}},
        {"top-level id without user", R"({"access_token":"a","refresh_token":"r","id":"top"})",
         Tokens{QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("top")}},
        {"user without id", R"({"access_token":"a","refresh_token":"r","user":{"email":"x"},"id":"top"})", {}},
        {"sign-up waiting for confirmation", R"({"id":"u1","email":"ann@example.test"})", {}},
        {"refresh token not a text", R"({"access_token":"a","refresh_token":5,"user":{"id":"u1"}})", {}},
        {"not JSON", "<html/>", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = post(httpAnswer(200, row.body));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, row.tokens);
    }
    // Without tokens expected, even a token answer is none.
    const auto plain = post(httpAnswer(200, R"({"access_token":"a","refresh_token":"r","id":"u"})"), false);
    // The outer check is for the request, the next one for the tokens; reading only the first
    // would let unwanted tokens pass.
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->has_value());
}

TEST_F(AccountRequestsTest, AuthenticationRequestsCarryNoAuthorization) {
    // Without a stored sign-in the missing Authorization header below would prove nothing, as
    // there would be no user token to send.
    m_tokens.store({QStringLiteral("user-access"), QStringLiteral("user-refresh")});
    post(httpAnswer(200, "{}"));
    const auto& sent = m_server.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/auth/v1/token?grant_type=password");
    EXPECT_EQ(sent.header("apikey"), kKey);
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    // The body is sent as compact JSON, on a single line.
    EXPECT_FALSE(sent.body.contains('\n'));
    EXPECT_EQ(lastBody().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.test"));
}

// Separates two kinds of failure: an address that cannot be made into a request gives a message, a
// server that cannot be reached gives network(). Callers can tell them apart, and AuthManager
// shows its own text for the second.
TEST_F(AccountRequestsTest, BadAddressAndTransportFailures) {
    // The space in the host makes the URL invalid, so the error does not depend on the network.
    AccountRequests bad(test::configFor(QStringLiteral("http://exa mple.test")), m_tokens, m_network);
    auto badTask = bad.authPost(QStringLiteral("signup"), signInBody(), true);
    ASSERT_TRUE(test::finish(badTask));
    EXPECT_EQ(resultOf(badTask).error(), AuthError::message(QStringLiteral("Bad request URL")));

    // A well-formed address on this computer with nothing listening, so the connection itself
    // fails.
    AccountRequests offline(test::configFor(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort())), m_tokens,
                            m_network);
    auto posted = offline.authPost(QStringLiteral("signup"), signInBody(), true);
    auto fetched = offline.fetchProfile(QStringLiteral("u"));
    // The fields of UserProfile are, in order, id, first name, last name, email and company; here
    // just the id is set.
    auto saved = offline.saveProfile(UserProfile{QStringLiteral("u"), {}, {}, {}, {}});
    ASSERT_TRUE(test::finish(posted) && test::finish(fetched) && test::finish(saved));
    EXPECT_EQ(resultOf(posted).error(), AuthError::network());
    EXPECT_EQ(resultOf(fetched).error(), AuthError::network());
    EXPECT_EQ(resultOf(saved).error(), AuthError::network());
}

// An answer from the server, even a 401 or 404, is a successful read without a profile, in
// contrast to the unreachable server, which is an error. One element that is not an object spoils
// the whole array: [{"id":"a"}, 3] gives no profile although its first row could be read.
TEST_F(AccountRequestsTest, ProfileReadsTolerateUnusableAnswers) {
    const struct Row {
        const char* name;
        QByteArray answer;
        std::optional<UserProfile> profile;
    } rows[] = {
        {"401", httpAnswer(401, R"({"message":"JWT expired"})"), {}},
        {"404", httpAnswer(404, "[]"), {}},
        {"empty array", httpAnswer(200, "[]"), {}},
        {"not JSON", httpAnswer(200, "surprise"), {}},
        {"array of non-objects", httpAnswer(200, R"([{"id":"a"}, 3])"), {}},
        {"null and missing columns read as empty",
         httpAnswer(200, R"([{"id":"user-1","first_name":null,"last_name":"Lee","email":"a@b.c"}])"),
         UserProfile{QStringLiteral("user-1"), {}, QStringLiteral("Lee"), QStringLiteral("a@b.c"), {}}},
        {"missing id is the one asked for, later rows ignored",
         httpAnswer(200, R"([{"first_name":"Ann","company":"Studio"},{"id":"other"}])"),
         UserProfile{QStringLiteral("user-1"), QStringLiteral("Ann"), {}, {}, QStringLiteral("Studio")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = fetch(row.answer);
        ASSERT_TRUE(result.has_value());
        // Compares optional with optional, so an empty expectation also fails when a profile
        // filled with blanks comes back.
        EXPECT_EQ(*result, row.profile);
    }
}

// The same read is made twice, before and after a sign-in is stored. The client has to pick up the
// token from the store at request time, since it was constructed while the store was empty.
TEST_F(AccountRequestsTest, ProfileRequestsCarryTheUsersTokenWhenStored) {
    fetch(httpAnswer(200, "[]"));
    // This reference is used only before the next fetch, which adds to the server's request list
    // and may move its elements.
    const auto& anonymous = m_server.requests().last();
    EXPECT_EQ(anonymous.method, "GET");
    EXPECT_EQ(anonymous.target, "/rest/v1/profiles?id=eq.user-1&select=id,first_name,last_name,email,company");
    EXPECT_EQ(anonymous.header("Authorization"), QByteArray("Bearer ") + kKey);
    EXPECT_FALSE(anonymous.hasHeader("Content-Type"));

    m_tokens.store({QStringLiteral("user-access"), QStringLiteral("user-refresh")});
    fetch(httpAnswer(200, "[]"));
    EXPECT_EQ(m_server.requests().last().header("Authorization"), "Bearer user-access");
    // The bare token, without the "Bearer " prefix that the header has.
    EXPECT_EQ(m_requests.userCredential(), "user-access");
}

// Empty names and company are left out of the body, while id and email are sent even when the
// email is empty. A profile with just an id therefore gives two members, a full one five.
TEST_F(AccountRequestsTest, ProfileSaveSendsOnlyWhatIsThere) {
    // The answers are used up in order: 201 for the first save, 409 for the second.
    m_server.script({httpAnswer(201), httpAnswer(409, R"({"message":"duplicate"})")});
    auto first = m_requests.saveProfile(UserProfile{QStringLiteral("u1"), {}, {}, {}, {}});
    ASSERT_TRUE(test::finish(first));
    EXPECT_TRUE(resultOf(first).has_value());
    const auto& sent = m_server.requests().last();
    EXPECT_EQ(sent.target, "/rest/v1/profiles");
    // Asks for an upsert: saving an id that already has a row merges into that row instead of
    // failing as a duplicate.
    EXPECT_EQ(sent.header("Prefer"), "resolution=merge-duplicates,return=minimal");
    EXPECT_EQ(lastBody(),
              (QJsonObject{{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), QString()}}));

    auto second = m_requests.saveProfile(UserProfile{QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                     QStringLiteral("ann@x.test"), QStringLiteral("Studio")});
    ASSERT_TRUE(test::finish(second));
    // Unlike the authentication calls, a failed save builds its text from the status; the
    // backend's "duplicate" does not appear in it.
    EXPECT_EQ(resultOf(second).error(), AuthError::message(QStringLiteral("Couldn't save profile (HTTP 409)")));
    EXPECT_EQ(lastBody().size(), 5);
    EXPECT_EQ(lastBody().value(QStringLiteral("first_name")).toString(), QStringLiteral("Ann"));
}
