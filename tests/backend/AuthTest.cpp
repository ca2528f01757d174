// Sign-up, sign-in, token renewal and password reset as the application's account client sends them.
#include "BackendHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace corvane::backend::test {
namespace {

using AuthTest = BackendTest;

// Goes through the three members in order and returns the first that holds a string, so with both
// "error_description" and "msg" present the former wins. A member of another type is passed over.
QString errorText(const Reply& r) {
    // The account client shows the first text of these members.
    const QJsonObject o = r.object();
    for (const char* key : {"error_description", "msg", "message"})
        if (o.value(QLatin1String(key)).isString()) return o.value(QLatin1String(key)).toString();
    // Without a usable member the result is empty, so a comparison with an expected text fails
    // instead of passing by accident.
    return {};
}

// Builds just the two members. An empty password stays in the object as an empty string, which the
// server answers differently from a password member that is absent.
QJsonObject body(const QString& email, const QString& password) {
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

TEST_F(AuthTest, SignUpHandsOutTokensAndTheUser) {
    const Reply r =
        auth(QStringLiteral("signup"),
             {{QStringLiteral("email"), QStringLiteral("ann@example.com")},
              {QStringLiteral("password"), QStringLiteral("correct horse")},
              {QStringLiteral("data"), QJsonObject{{QStringLiteral("first_name"), QStringLiteral("Ann")},
                                                   {QStringLiteral("last_name"), QStringLiteral("Lee")},
                                                   {QStringLiteral("company"), QStringLiteral("Studio")}}}});
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    const QJsonObject session = r.object();
    EXPECT_TRUE(session.value(QStringLiteral("access_token")).isString());
    EXPECT_TRUE(session.value(QStringLiteral("refresh_token")).isString());
    // What was sent as "data" comes back under "user_metadata" inside the user; the company stands
    // as the sample for all three names sent.
    const QJsonObject user = session.value(QStringLiteral("user")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(user.value(QStringLiteral("user_metadata")).toObject().value(QStringLiteral("company")).toString(),
              QStringLiteral("Studio"));

    // The new token is used at once to ask who it belongs to. The id must match the one in the
    // sign-up reply, so token and user are shown to be the same account.
    const Account account = accountOf(session);
    const Reply me =
        send("GET", QStringLiteral("/auth/v1/user"), {}, {{"Authorization", "Bearer " + account.accessToken}});
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.object().value(QStringLiteral("id")).toString(), account.id);
}

TEST_F(AuthTest, SignInFindsTheAccountWhateverTheCaseOfTheAddress) {
    const Account created = signUp(QStringLiteral("ann@example.com"));
    // The second spelling differs in case both before and after the @. Getting the id from the
    // sign-up back shows that it found the existing account.
    for (const QString& email : {QStringLiteral("ann@example.com"), QStringLiteral("Ann@Example.COM")}) {
        const Account signedIn = signIn(email);
        EXPECT_EQ(signedIn.id, created.id) << email.toStdString();
        // Each sign-in must issue an access token of its own; the sign-out test depends on several
        // sessions of one account being separate.
        EXPECT_NE(signedIn.accessToken, created.accessToken);
    }
}

TEST_F(AuthTest, RefusedSignInsSayTheSameAndHandOutNothing) {
    // The account has to exist first, otherwise the "wrong password" row would merely repeat the
    // "unknown address" case.
    signUp(QStringLiteral("ann@example.com"));
    // The first three rows share one text, so the answer does not tell whether the address has an
    // account. A missing password member is a malformed request and gets a different text.
    struct Row {
        const char* name;
        QJsonObject body;
        const char* text;
    } rows[] = {
        {"wrong password", body(QStringLiteral("ann@example.com"), QStringLiteral("wrong horse")),
         "Invalid login credentials"},
        {"unknown address", body(QStringLiteral("bob@example.com"), QStringLiteral("correct horse")),
         "Invalid login credentials"},
        {"empty password", body(QStringLiteral("ann@example.com"), QString()), "Invalid login credentials"},
        {"no password",
         {{QStringLiteral("email"), QStringLiteral("ann@example.com")}},
         "An email and a password are required"},
    };
    for (const Row& row : rows) {
        const Reply r = auth(QStringLiteral("token?grant_type=password"), row.body);
        EXPECT_EQ(r.status, 400) << row.name;
        EXPECT_EQ(errorText(r), QLatin1String(row.text)) << row.name;
        EXPECT_FALSE(r.object().contains(QStringLiteral("access_token"))) << row.name;
    }
}

TEST_F(AuthTest, RefusedSignUpsExplainWhy) {
    // Takes the address that the first row then sends with its name in capitals, so that row also
    // checks that case does not make an address new.
    signUp(QStringLiteral("ann@example.com"));
    // The bodies are raw bytes because the last row is not JSON and could not be written as a
    // QJsonObject. Well-formed requests that break an account rule expect 422, malformed ones 400.
    // The short password has five characters, one below the minimum of six.
    struct Row {
        const char* name;
        QByteArray body;
        int status;
        const char* text;
    } rows[] = {
        {"taken address", R"({"email":"ANN@example.com","password":"another one"})", 422, "User already registered"},
        {"short password", R"({"email":"bob@example.com","password":"12345"})", 422,
         "Password should be at least 6 characters."},
        {"no @", R"({"email":"bob.example.com","password":"correct horse"})", 400,
         "Unable to validate email address: invalid format"},
        {"data not an object", R"({"email":"bob@example.com","password":"correct horse","data":"x"})", 400,
         "\"data\" must be an object"},
        {"not JSON", "email=bob", 400, "Could not parse request body as JSON"},
    };
    for (const Row& row : rows) {
        const Reply r =
            send("POST", QStringLiteral("/auth/v1/signup"), row.body, {{"Content-Type", "application/json"}});
        EXPECT_EQ(r.status, row.status) << row.name;
        EXPECT_EQ(errorText(r), QLatin1String(row.text)) << row.name;
    }
    // The refused sign-ups created nothing: the addresses are still free.
    signUp(QStringLiteral("bob@example.com"));
}

// Follows one session through first and second token pairs. Renewing with the first gives the
// second; showing the first again must then end the second as well, both for renewing and for
// reading.
TEST_F(AuthTest, RenewalRotatesTheRefreshTokenAndAReplayEndsTheSession) {
    const Account first = signUp(QStringLiteral("ann@example.com"));
    const auto renew = [&](const QByteArray& token) {
        return auth(QStringLiteral("token?grant_type=refresh_token"),
                    {{QStringLiteral("refresh_token"), QString::fromLatin1(token)}});
    };
    const Reply renewed = renew(first.refreshToken);
    ASSERT_EQ(renewed.status, 200) << renewed.body.toStdString();
    const Account second = accountOf(renewed.object());
    EXPECT_EQ(second.id, first.id);
    EXPECT_NE(second.refreshToken, first.refreshToken);
    EXPECT_NE(second.accessToken, first.accessToken);
    // Shows the second access token working before the replay, so the 401 for the same read
    // further down can only come from the replay having ended the session.
    EXPECT_EQ(get(QStringLiteral("/rest/v1/profiles?id=eq.") + first.id, Auth::user(second)).status, 200);

    // The spent token is refused; showing it again means it leaked, so the whole session ends.
    const Reply replay = renew(first.refreshToken);
    EXPECT_EQ(replay.status, 400);
    EXPECT_EQ(errorText(replay), QStringLiteral("Invalid Refresh Token: Already Used"));
    EXPECT_EQ(renew(second.refreshToken).status, 400);
    EXPECT_EQ(get(QStringLiteral("/rest/v1/profiles?id=eq.") + first.id, Auth::user(second)).status, 401);

    // A token that was never issued gets another text than a spent one, so the server has to be
    // able to tell spent tokens from unknown ones.
    const Reply unknown = renew("not-a-token");
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(errorText(unknown), QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
}

// Opens three sessions of one account, ends one with the local scope and the rest with no scope,
// and checks after each step which sessions still work.
TEST_F(AuthTest, SigningOutEndsTheSessionAndItsRefreshToken) {
    signUp(QStringLiteral("ann@example.com"));
    const Account studio = signIn(QStringLiteral("ann@example.com"));
    const Account laptop = signIn(QStringLiteral("ann@example.com"));
    const Account office = signIn(QStringLiteral("ann@example.com"));
    const auto logout = [&](const Account& a, const QString& query = {}) {
        return send("POST", QStringLiteral("/auth/v1/logout") + query, {},
                    {{"Authorization", "Bearer " + a.accessToken}});
    };
    // A successful renewal spends the refresh token, and asking again with it would count as a
    // replay and end the session. Use this where the answer is expected to be no, as here, or at
    // most once for a session that should live on.
    const auto renews = [&](const Account& a) {
        return auth(QStringLiteral("token?grant_type=refresh_token"),
                    {{QStringLiteral("refresh_token"), QString::fromLatin1(a.refreshToken)}})
                   .status == 200;
    };
    // Looks at the status alone: it tells whether the access token is accepted, not whether a
    // profile row came back.
    const auto reads = [&](const Account& a) {
        return get(QStringLiteral("/rest/v1/profiles?id=eq.") + a.id, Auth::user(a)).status == 200;
    };

    // "local": this computer only.
    EXPECT_EQ(logout(studio, QStringLiteral("?scope=local")).status, 204);
    EXPECT_FALSE(reads(studio));
    EXPECT_FALSE(renews(studio));
    // The access token ended with its session, so signing out a second time is refused like any
    // other call with a dead token.
    EXPECT_EQ(logout(studio).status, 401);
    // The laptop's session must outlast the studio's local sign-out; without this check a sign-out
    // that ignored the scope would pass.
    EXPECT_TRUE(reads(laptop));

    // No scope: every session of the account, as such services do.
    EXPECT_EQ(logout(laptop).status, 204);
    // The office session never signed out itself; it ends because the laptop's sign-out covered
    // the whole account.
    for (const Account& a : {laptop, office}) {
        EXPECT_FALSE(reads(a));
        EXPECT_FALSE(renews(a));
    }
    // Needs a fresh sign-in, since the sessions above are closed. With one of their tokens the
    // answer would be 401 for the token and the unknown scope would not be tested.
    EXPECT_EQ(logout(signIn(QStringLiteral("ann@example.com")), QStringLiteral("?scope=everywhere")).status, 400);
    EXPECT_EQ(send("POST", QStringLiteral("/auth/v1/logout"), {}, {{"Authorization", "Bearer not-a-token"}}).status,
              401);
}

TEST_F(AuthTest, TokensExpire) {
    const Account account = signUp(QStringLiteral("ann@example.com"));
    const QString profile = QStringLiteral("/rest/v1/profiles?id=eq.") + account.id;
    // Moves the clock on by 3600 seconds, one hour. The access token must already be refused at
    // that point, so a limit that still accepts it at exactly one hour fails here.
    advanceClock(3600);
    EXPECT_EQ(get(profile, Auth::user(account)).status, 401);
    EXPECT_EQ(
        send("GET", QStringLiteral("/auth/v1/user"), {}, {{"Authorization", "Bearer " + account.accessToken}}).status,
        401);
    // The refresh token outlives the access token, and its replacement starts a new lifetime.
    const Reply renewed = auth(QStringLiteral("token?grant_type=refresh_token"),
                               {{QStringLiteral("refresh_token"), QString::fromLatin1(account.refreshToken)}});
    // Stops the test here on failure, because accountOf below needs a reply that holds a session.
    ASSERT_EQ(renewed.status, 200);
    const Account fresh = accountOf(renewed.object());
    EXPECT_EQ(get(profile, Auth::user(fresh)).status, 200);

    // 30 * 24 * 3600 is 2,592,000 seconds, or 30 days. They are counted from the renewal, since
    // fresh was issued after the first jump, and the refresh token must be expired by then.
    advanceClock(30 * 24 * 3600);
    EXPECT_EQ(auth(QStringLiteral("token?grant_type=refresh_token"),
                   {{QStringLiteral("refresh_token"), QString::fromLatin1(fresh.refreshToken)}})
                  .status,
              400);
}

// This refusal is read from the "error" member directly, as errorText does not look there.
TEST_F(AuthTest, UnknownGrantIsRefused) {
    const Reply r = auth(QStringLiteral("token?grant_type=client_credentials"), {});
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.object().value(QStringLiteral("error")).toString(), QStringLiteral("unsupported_grant_type"));
}

TEST_F(AuthTest, SecretsAreNotStoredInClear) {
    const Account account = signUp(QStringLiteral("ann@example.com"), QStringLiteral("my secret words"));
    // The database and its write-ahead log together hold everything written so far.
    QByteArray stored;
    // The pattern matches the database and the files beside it whose names start the same way.
    // Reading the database alone could miss recent writes that are still in the log.
    for (const QString& name : QDir(dataDir()).entryList({QStringLiteral("backend.sqlite3*")}, QDir::Files)) {
        QFile f(QDir(dataDir()).filePath(name));
        // An unreadable file has to stop the test: the checks below look for things that are
        // absent and would pass on missing bytes.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        stored += f.readAll();
    }
    // Finding the Argon2id prefix proves that the password's hash is among the bytes read. Without
    // it, the three checks for absent text would also pass on an empty or wrong file.
    EXPECT_TRUE(stored.contains("$argon2id$"));
    EXPECT_FALSE(stored.contains("my secret words"));
    EXPECT_FALSE(stored.contains(account.accessToken));
    EXPECT_FALSE(stored.contains(account.refreshToken));
}

TEST_F(AuthTest, AccountsSessionsAndRowsSurviveARestart) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Holds exactly the two members that the later select asks for, so the row read back can be
    // compared as a whole.
    const QJsonObject profile{{QStringLiteral("id"), ann.id}, {QStringLiteral("first_name"), QStringLiteral("Ann")}};
    ASSERT_EQ(
        postJson(QStringLiteral("/rest/v1/profiles"), profile, Auth::user(ann), "resolution=merge-duplicates").status,
        201);
    // The restart comes between the writes and the reads, so whatever was held in memory alone
    // would be gone. The refresh token used next was issued before it.
    startServer();
    const Reply renewed = auth(QStringLiteral("token?grant_type=refresh_token"),
                               {{QStringLiteral("refresh_token"), QString::fromLatin1(ann.refreshToken)}});
    ASSERT_EQ(renewed.status, 200);
    const Reply read = get(QStringLiteral("/rest/v1/profiles?select=id,first_name&id=eq.") + ann.id,
                           Auth::user(accountOf(renewed.object())));
    EXPECT_EQ(read.array(), QJsonArray{profile});
    // The password has to survive too, not just the session that was renewed.
    signIn(QStringLiteral("ann@example.com"));
}

// Reads outgoing mail from the JSON files in the outbox folder of the data directory, which lets
// the tests take the token from a message and hand it back as its recipient would.
class OutboxTest : public BackendTest {
protected:
    /// The messages in the outbox, oldest first.
    QList<QJsonObject> mails() const {
        QList<QJsonObject> out;
        const QDir folder(dataDir() + QStringLiteral("/outbox"));
        // The order comes from sorting the file names, so "oldest first" holds as long as later
        // messages get names that sort later. A missing folder gives an empty list, and a file
        // that does not parse still counts as an empty object.
        for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly)) out.append(QJsonDocument::fromJson(f.readAll()).object());
        }
        return out;
    }
    // Sends the kind and the token without an address, so the token alone must identify the
    // account. The reply is returned unchecked because callers expect refusals as well as
    // sessions.
    Reply verify(const QString& type, const QString& token) {
        return auth(QStringLiteral("verify"), {{QStringLiteral("type"), type}, {QStringLiteral("token"), token}});
    }
};

TEST_F(OutboxTest, PendingConfirmationKeepsTheAccountClosedUntilTheMailedTokenIsUsed) {
    // Has to come before the sign-up, which would otherwise hand out tokens right away.
    startServer(/*confirmSignups=*/true);
    const Reply r = auth(QStringLiteral("signup?redirect_to=https%3A%2F%2Fexample.com%2Fwelcome"),
                         body(QStringLiteral("ann@example.com"), QStringLiteral("correct horse")));
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    // No tokens: the client reads this as "confirm your e-mail first".
    EXPECT_FALSE(r.object().contains(QStringLiteral("access_token")));
    // While confirmation is pending the id sits at the top level of the reply, not inside a "user"
    // member as in a session.
    EXPECT_TRUE(r.object().value(QStringLiteral("id")).isString());

    const Reply early = auth(QStringLiteral("token?grant_type=password"),
                             body(QStringLiteral("ann@example.com"), QStringLiteral("correct horse")));
    EXPECT_EQ(early.status, 400);
    EXPECT_EQ(errorText(early), QStringLiteral("Email not confirmed"));
    // Without the password nobody learns that the account waits for confirmation.
    EXPECT_EQ(errorText(auth(QStringLiteral("token?grant_type=password"),
                             body(QStringLiteral("ann@example.com"), QStringLiteral("wrong horse")))),
              QStringLiteral("Invalid login credentials"));

    // Signing up again with the address answers alike, mails nothing and keeps the first password.
    const Reply again =
        auth(QStringLiteral("signup"), body(QStringLiteral("ann@example.com"), QStringLiteral("other words")));
    EXPECT_EQ(again.status, 200);
    EXPECT_FALSE(again.object().contains(QStringLiteral("access_token")));

    const QList<QJsonObject> sent = mails();
    // Two sign-ups were sent by now, but one message is expected. Stopping here on another count
    // also protects the sent[0] accesses below.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QStringLiteral("to")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(sent[0].value(QStringLiteral("type")).toString(), QStringLiteral("signup"));
    // The target was percent-encoded in the query and must be decoded in the message: %3A%2F%2F
    // becomes :// and %2F becomes a slash.
    EXPECT_EQ(sent[0].value(QStringLiteral("redirect_to")).toString(), QStringLiteral("https://example.com/welcome"));
    const QString token = sent[0].value(QStringLiteral("token")).toString();

    // The refused attempt must not use the token up either, because the next line still needs it
    // to succeed.
    EXPECT_EQ(verify(QStringLiteral("recovery"), token).status, 403);  // a token is good for its own kind only
    const Reply confirmed = verify(QStringLiteral("signup"), token);
    ASSERT_EQ(confirmed.status, 200) << confirmed.body.toStdString();
    EXPECT_TRUE(confirmed.object().value(QStringLiteral("access_token")).isString());
    EXPECT_EQ(verify(QStringLiteral("signup"), token).status, 403);  // one use only
    signIn(QStringLiteral("ann@example.com"));
}

TEST_F(OutboxTest, ConfirmationTokensExpire) {
    startServer(/*confirmSignups=*/true);
    auth(QStringLiteral("signup"), body(QStringLiteral("ann@example.com"), QStringLiteral("correct horse")));
    ASSERT_EQ(mails().size(), 1);
    // 24 * 3600 is 86,400 seconds, one day, after which the mailed token must be refused just as a
    // used one is.
    advanceClock(24 * 3600);
    EXPECT_EQ(verify(QStringLiteral("signup"), mails()[0].value(QStringLiteral("token")).toString()).status, 403);
}

TEST_F(OutboxTest, PasswordResetAnswersAlikeForEveryAddressAndMailsOnlyAccounts) {
    signUp(QStringLiteral("ann@example.com"));
    // The spaces around the first address are deliberate: the account must still be found, and the
    // message must go to the trimmed address. The second address has no account.
    for (const QString& email : {QStringLiteral("  ann@example.com "), QStringLiteral("nobody@example.com")}) {
        const Reply r = auth(QStringLiteral("recover?redirect_to=https%3A%2F%2Fexample.com%2Freset"),
                             {{QStringLiteral("email"), email}});
        EXPECT_EQ(r.status, 200) << email.toStdString();
        // Both addresses get the same empty object, so neither status nor body shows which of them
        // has an account.
        EXPECT_EQ(r.object(), QJsonObject());
    }
    // A text without an @ may be refused openly, since that depends on its form and says nothing
    // about accounts.
    EXPECT_EQ(auth(QStringLiteral("recover"), {{QStringLiteral("email"), QStringLiteral("no-at-sign")}}).status, 400);

    const QList<QJsonObject> sent = mails();
    // Of the three requests just one produced a message; the unknown and the malformed address
    // must leave nothing in the outbox.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QStringLiteral("to")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(sent[0].value(QStringLiteral("redirect_to")).toString(), QStringLiteral("https://example.com/reset"));

    // Using the recovery token opens a session, and its access token is what permits the password
    // change below without the old password.
    const Reply session = verify(QStringLiteral("recovery"), sent[0].value(QStringLiteral("token")).toString());
    ASSERT_EQ(session.status, 200);
    const Account account = accountOf(session.object());
    const Reply changed =
        send("PUT", QStringLiteral("/auth/v1/user"), R"({"password":"new words here"})",
             {{"Authorization", "Bearer " + account.accessToken}, {"Content-Type", "application/json"}});
    ASSERT_EQ(changed.status, 200) << changed.body.toStdString();
    // The old password must stop working, not merely be joined by the new one.
    EXPECT_EQ(auth(QStringLiteral("token?grant_type=password"),
                   body(QStringLiteral("ann@example.com"), QStringLiteral("correct horse")))
                  .status,
              400);
    signIn(QStringLiteral("ann@example.com"), QStringLiteral("new words here"));
}

}  // namespace
}  // namespace corvane::backend::test
