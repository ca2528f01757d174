// Password guessing is slowed: past a handful of failures per account, and a few more per address, a
// sign-in at an account that failed must wait, is told how long, and has its password checked only once it
// has waited; an account nobody guessed at signs in at once.
#include "BackendHarness.h"

#include "core/SignInLimiter.h"

namespace corvane::backend::test {
namespace {

TEST(SignInLimiterTest, WaitsDoubleAfterTheFreeFailuresAndAreForgotten) {
    const SignInLimiter::Rule rule{3, 60, 900};
    const struct Row {
        const char* name;
        int failures;
        std::int64_t since;  ///< seconds since the last failure
        std::int64_t wait;
    } rows[] = {
        {"within the free ones", 2, 0, 0}, {"all free ones spent", 3, 0, 2}, {"one more", 4, 0, 4},
        {"four more", 7, 0, 32},           {"at the ceiling", 20, 0, 60},    {"partly waited", 5, 3, 5},
        {"fully waited", 5, 8, 0},         {"forgotten", 20, 900, 0},
    };
    for (const Row& row : rows) {
        SignInLimiter limiter(rule, {1000, 60, 900});
        for (int i = 0; i < row.failures; ++i) limiter.failed(QStringLiteral("ann"), QStringLiteral("1.2.3.4"), 100);
        EXPECT_EQ(limiter.waitBefore(QStringLiteral("ann"), QStringLiteral("1.2.3.4"), 100 + row.since), row.wait)
            << row.name;
        EXPECT_EQ(limiter.waitBefore(QStringLiteral("bob"), QStringLiteral("1.2.3.4"), 100 + row.since), 0) << row.name;
    }
    // Counting starts afresh once forgotten, and a success clears its account.
    SignInLimiter limiter(rule, {1000, 60, 900});
    for (int i = 0; i < 10; ++i) limiter.failed(QStringLiteral("ann"), {}, 100);
    limiter.failed(QStringLiteral("ann"), {}, 1000);
    EXPECT_EQ(limiter.waitBefore(QStringLiteral("ann"), {}, 1000), 0);
    for (int i = 0; i < 10; ++i) limiter.failed(QStringLiteral("ann"), {}, 1000);
    limiter.succeeded(QStringLiteral("ann"));
    EXPECT_EQ(limiter.waitBefore(QStringLiteral("ann"), {}, 1000), 0);
}

class SignInLimitsTest : public BackendTest {
protected:
    Reply attempt(const QString& email, const QString& password) {
        return auth(QStringLiteral("token?grant_type=password"),
                    {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    }
};

TEST_F(SignInLimitsTest, AnAccountGuessedAtWaitsAndIsToldHowLong) {
    signUp(QStringLiteral("ann@example.com"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attempt(QStringLiteral("ann@example.com"), QStringLiteral("guess")).status, 400);
    const Reply slowed = attempt(QStringLiteral("Ann@example.com"), QStringLiteral("guess"));
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(slowed.object().value(QStringLiteral("error_description")).toString(),
              QStringLiteral("Too many failed sign-in attempts. Try again in 2 seconds."));
    // While it waits, even the right password is not looked at, so a guess can tell nothing.
    EXPECT_EQ(attempt(QStringLiteral("ann@example.com"), QStringLiteral("correct horse")).status, 429);
    // Another account is not held up by Ann's.
    signUp(QStringLiteral("bob@example.com"));
    signIn(QStringLiteral("bob@example.com"));

    advanceClock(2);
    EXPECT_EQ(attempt(QStringLiteral("ann@example.com"), QStringLiteral("guess")).status, 400);
    const Reply longer = attempt(QStringLiteral("ann@example.com"), QStringLiteral("correct horse"));
    EXPECT_EQ(longer.status, 429);
    EXPECT_EQ(longer.object().value(QStringLiteral("error_description")).toString(),
              QStringLiteral("Too many failed sign-in attempts. Try again in 4 seconds."));
    advanceClock(4);
    signIn(QStringLiteral("ann@example.com"));
    // The success cleared the account's count.
    EXPECT_EQ(attempt(QStringLiteral("ann@example.com"), QStringLiteral("guess")).status, 400);
}

TEST_F(SignInLimitsTest, GuessingAcrossAccountsHoldsBackOnlyTheAccountsGuessedAt) {
    // Every caller of this server shares one address, so the address's budget is spent for all of them.
    signUp(QStringLiteral("ann@example.com"));
    signUp(QStringLiteral("bob@example.com"));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(attempt(QStringLiteral("user%1@example.com").arg(i), QStringLiteral("guess")).status, 400);
    // The right password of an account nobody guessed at is still taken at once.
    signIn(QStringLiteral("ann@example.com"));
    // An account already guessed at waits for the budget, and is told how long.
    const Reply slowed = attempt(QStringLiteral("user0@example.com"), QStringLiteral("guess"));
    EXPECT_EQ(slowed.status, 429);
    EXPECT_EQ(slowed.headers.contains("retry-after") ? slowed.headers.at("retry-after") : QByteArray(), "2");
    // A first guess at another account is checked, and puts that account under the budget: its right
    // password now waits too, while Ann, never guessed at, still signs in.
    EXPECT_EQ(attempt(QStringLiteral("bob@example.com"), QStringLiteral("guess")).status, 400);
    EXPECT_EQ(attempt(QStringLiteral("bob@example.com"), QStringLiteral("correct horse")).status, 429);
    signIn(QStringLiteral("ann@example.com"));
    advanceClock(4);
    signIn(QStringLiteral("bob@example.com"));
    // The success cleared Bob's count: his next try is checked although the budget is still spent.
    EXPECT_EQ(attempt(QStringLiteral("bob@example.com"), QStringLiteral("guess")).status, 400);
    EXPECT_EQ(attempt(QStringLiteral("user1@example.com"), QStringLiteral("guess")).status, 429);
}

}  // namespace
}  // namespace corvane::backend::test
