// The tables under "/rest/v1/": reads with "eq." filters and "select", inserts, merge upserts and
// changes of the rows filters match, and the rule of each table about who may read and write which rows.
#include "BackendHarness.h"
#include "core/Database.h"
#include "core/TableSchema.h"
#include "support/EventWaits.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <algorithm>

namespace corvane::backend::test {
namespace {

using RestTablesTest = BackendTest;

// The "Prefer" header of a save that may meet an existing row: on a key already stored the sent
// columns are merged into that row instead of answering 409, and the answer has no body.
const QByteArray kUpsert = "resolution=merge-duplicates,return=minimal";

// Names its columns, so a read shows a column that was never written as null and the tests can
// compare the whole object.
QString profileQuery(const QString& id) {
    return QStringLiteral("/rest/v1/profiles?id=eq.%1&select=id,first_name,last_name,email,company").arg(id);
}
// Leaves "updated_by" out, so an expected object built for this query holds just "data" and
// "updated_at".
QString settingsQuery(const QString& id) {
    return QStringLiteral("/rest/v1/velmoraviewer_settings?id=eq.%1&select=data,updated_at").arg(id);
}
// A full settings row with a fixed date. Tests filter on this exact instant and compare its
// spelling, so changing the text here means changing the "2024-05-01T09:30:00.250Z" literals below
// as well. Rows of different accounts share the date, which lets one filter match both.
QJsonObject settingsRow(const QString& id, const QJsonObject& data) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("data"), data},
            {QStringLiteral("updated_at"), QStringLiteral("2024-05-01T09:30:00.250Z")},
            {QStringLiteral("updated_by"), QStringLiteral("Studio iMac · v2.3 (41) · beta")}};
}

// Two saves of the same key, then one read. The first save leaves out "last_name" and the second
// sends just "id" and "email", so the read tells a column never sent, a column kept and a column
// overwritten apart.
TEST_F(RestTablesTest, ProfileUpsertMergesTheSentColumns) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Reply saved = postJson(QStringLiteral("/rest/v1/profiles"),
                                 QJsonObject{{QStringLiteral("id"), ann.id},
                                             {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                             {QStringLiteral("first_name"), QStringLiteral("Ann")},
                                             {QStringLiteral("company"), QStringLiteral("Studio")}},
                                 Auth::user(ann), kUpsert);
    // 201 is the answer to a merge whether the row is new or was there before: the second save
    // below gets it too.
    EXPECT_EQ(saved.status, 201);
    EXPECT_TRUE(saved.body.isEmpty());
    // A later save with fewer columns keeps the others.
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/profiles"),
                       QJsonObject{{QStringLiteral("id"), ann.id}, {QStringLiteral("email"), QString()}},
                       Auth::user(ann), kUpsert)
                  .status,
              201);

    const Reply read = get(profileQuery(ann.id), Auth::user(ann));
    ASSERT_EQ(read.status, 200);
    ASSERT_EQ(read.array().size(), 1);
    // An empty text and a null are different values: "email" was overwritten with "" and comes
    // back as "", while "last_name" was never sent and comes back as null.
    EXPECT_EQ(read.array()[0].toObject(), (QJsonObject{{QStringLiteral("id"), ann.id},
                                                       {QStringLiteral("first_name"), QStringLiteral("Ann")},
                                                       {QStringLiteral("last_name"), QJsonValue()},
                                                       {QStringLiteral("email"), QString()},
                                                       {QStringLiteral("company"), QStringLiteral("Studio")}}));
}

// A plain insert is how a first copy is written without overwriting one another computer wrote meanwhile.
TEST_F(RestTablesTest, InsertWithoutMergeRefusesAnExistingKey) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Fills every column of the table, with null where there is no value. The answer and the
    // unfiltered read below are compared with the sent object as a whole, so a column left out
    // here would come back as an extra null and break the comparison.
    const auto profile = [&](const char* email) {
        return QJsonObject{{QStringLiteral("id"), ann.id},
                           {QStringLiteral("first_name"), QStringLiteral("Ann")},
                           {QStringLiteral("last_name"), QJsonValue()},
                           {QStringLiteral("email"), QLatin1String(email)},
                           {QStringLiteral("company"), QString()}};
    };
    // Both rows of a pair have the same "id" and differ elsewhere, so the second insert meets the
    // key of the first and a wrongly stored second row would be visible.
    const struct Row {
        const char* table;
        QJsonObject first, second;
    } rows[] = {
        {"profiles", profile("ann@example.com"), profile("other@example.com")},
        {"velmoraviewer_settings", settingsRow(ann.id, {{QStringLiteral("computer"), QStringLiteral("first")}}),
         settingsRow(ann.id, {{QStringLiteral("computer"), QStringLiteral("second")}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.table);
        const QString path = QStringLiteral("/rest/v1/") + QLatin1String(r.table);
        const Reply first = postJson(path, r.first, Auth::user(ann), "return=representation");
        EXPECT_EQ(first.status, 201);
        EXPECT_EQ(first.array(), QJsonArray{r.first}) << "the row as stored comes back";
        // None of these asks for a merge, so the conflict must not depend on how the answer is to
        // be shaped. Even with "return=representation" the caller gets the error object, not the
        // row that is in the way.
        for (const QByteArray prefer : {"", "return=minimal", "return=representation"}) {
            const Reply again = postJson(path, r.second, Auth::user(ann), prefer);
            EXPECT_EQ(again.status, 409) << prefer.constData();
            // The whole error object is compared, including the null "hint". 23505 is PostgreSQL's
            // code for a unique violation, and the constraint is named after the table, such as
            // "profiles_pkey".
            EXPECT_EQ(
                again.object(),
                (QJsonObject{{QStringLiteral("code"), QStringLiteral("23505")},
                             {QStringLiteral("details"), QStringLiteral("Key (id)=(%1) already exists.").arg(ann.id)},
                             {QStringLiteral("hint"), QJsonValue()},
                             {QStringLiteral("message"),
                              QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"")
                                  .arg(QLatin1String(r.table))}}));
        }
        // After three refused inserts the first row is still there unchanged, in every column.
        EXPECT_EQ(get(path + QStringLiteral("?id=eq.") + ann.id, Auth::user(ann)).array(), QJsonArray{r.first});
    }
}

// A write over the copy a computer read: the settings row changes only while its date is still the one
// read, and only ever the caller's own row.
TEST_F(RestTablesTest, PatchChangesOnlyTheCallersRowsItsFiltersMatch) {
    // Each case sends one PATCH against freshly reset rows of two accounts, checks the answer, and
    // then reads both rows back as their owners. The read-back is what proves a refusal or a
    // filter without a match changed nothing.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    // The same text settingsRow() stores. It serves as the date a client saw when it read the row
    // and as the expected date wherever a case changes nothing.
    const QString read = QStringLiteral("2024-05-01T09:30:00.250Z");
    const QJsonObject before{{QStringLiteral("v"), 0}};
    const QJsonObject after{{QStringLiteral("v"), 1}};
    // Written with microseconds and an offset, and kept as written.
    const QString written = QStringLiteral("2024-05-02T12:00:00.123456+02:00");
    // Sent as text, since some cases below need bodies that are no object or hold wrong types. It
    // carries no "updated_by", so that column must survive the change.
    const QString body = QStringLiteral(R"({"data":{"v":1},"updated_at":"%1"})").arg(written);
    const QString annRow = QStringLiteral("id=eq.") + ann.id;

    // The fields after "status" have defaults, so a refusal gives just its code and leaves both
    // rows expected as they were. "rows" is compared for 200 answers; for a 204, which has no
    // body, the number of changed rows shows in "range" instead.
    const struct Case {
        const char* name;
        const Account* who;  ///< null: the publishable key alone
        QString query;
        QString body;
        QByteArray prefer;
        int status;
        const char* code = "";  ///< of a refusal
        qsizetype rows = 0;     ///< rows answered (200) or counted ("Content-Range")
        const char* range = "";
        bool annChanged = false;
        bool bobChanged = false;
    } cases[] = {
        {"id and the date read", &ann, annRow + QStringLiteral("&updated_at=eq.") + read, body, "return=representation",
         200, "", 1, "0-0/*", true},
        {"the date as the hosted service spells it", &ann,
         annRow + QStringLiteral("&updated_at=eq.2024-05-01T09:30:00.25%2B00:00"), body, "return=representation", 200,
         "", 1, "0-0/*", true},
        {"another computer wrote meanwhile", &ann, annRow + QStringLiteral("&updated_at=eq.2024-05-01T09:30:01.250Z"),
         body, "return=representation", 200, "", 0, "*/*"},
        {"a date a microsecond apart", &ann, annRow + QStringLiteral("&updated_at=eq.2024-05-01T09:30:00.250001Z"),
         body, "return=representation", 200, "", 0, "*/*"},
        {"answered without the rows", &ann, annRow + QStringLiteral("&updated_at=eq.") + read, body, "return=minimal",
         204, "", 1, "0-0/*", true},
        {"no preference", &ann, annRow, body, "", 204, "", 1, "0-0/*", true},
        {"counted", &ann, annRow, body, "return=minimal,count=exact", 204, "", 1, "0-0/1", true},
        {"counted, no match", &ann, QStringLiteral("updated_by=eq.nobody"), body, "count=exact", 204, "", 0, "*/0"},
        {"another account filters on Ann's row", &bob, annRow, body, "return=representation", 200, "", 0, "*/*"},
        {"another account's filter that Ann's row matches too", &bob, QStringLiteral("updated_at=eq.") + read, body,
         "return=representation", 200, "", 1, "0-0/*", false, true},
        {"moving a row to another account's id", &bob, QStringLiteral("id=eq.") + bob.id,
         QStringLiteral(R"({"id":"%1"})").arg(ann.id), "", 403, "42501"},
        {"the publishable key alone", nullptr, annRow, body, "", 401, "42501"},
        {"a filter on a column that does not exist", &ann, QStringLiteral("version=eq.3"), body, "", 400, "42703"},
        {"an operator other than eq", &ann, QStringLiteral("updated_at=lt.") + read, body, "", 400, "PGRST100"},
        {"no filter", &ann, {}, body, "", 400, "21000"},
        {"a date that is no date", &ann, QStringLiteral("updated_at=eq.yesterday"), body, "", 400, "22007"},
        {"an offset's plus sign sent unencoded", &ann, QStringLiteral("updated_at=eq.2024-05-01T09:30:00.25+00:00"),
         body, "", 400, "22007"},
        {"a column that does not exist", &ann, annRow, R"({"version":3})", "", 400, "PGRST204"},
        {"a value of the wrong type", &ann, annRow, R"({"updated_at":"yesterday"})", "", 400, "22P02"},
        {"a list of rows", &ann, annRow, R"([{"updated_by":"x"}])", "", 400, "PGRST102"},
    };
    // The order inside the loop matters: reset both rows, send the change, check the answer, read
    // back. Without the reset, the first case would leave Ann's row with a new date, and later
    // filters on the old date would match nothing for the wrong reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Account* account : {&ann, &bob}) {
            // settingsRow() sends every column, so this merge undoes whatever the previous case
            // changed, the date and "updated_by" included.
            ASSERT_EQ(postJson(QStringLiteral("/rest/v1/velmoraviewer_settings"), settingsRow(account->id, before),
                               Auth::user(*account), kUpsert)
                          .status,
                      201);
        }
        // A case without an account sends the publishable key as its bearer token, which
        // identifies nobody: the answer is 401, where a signed-in account that breaks row security
        // gets 403.
        Headers headers{{"Content-Type", "application/json"},
                        {"Authorization", "Bearer " + (c.who ? c.who->accessToken : QByteArray(kKey))}};
        // Left out entirely when empty, so that the "no preference" case tests a request without
        // the header. Its answer is then the same as for "return=minimal".
        if (!c.prefer.isEmpty()) headers["Prefer"] = c.prefer;
        // The query goes out as written. "%2B" arrives as "+", while a bare "+" is read as a
        // space, which turns the offset "+00:00" into " 00:00" and makes the date unreadable:
        // hence 22007 for that case. A request with no query at all is refused instead of changing
        // all the caller's rows.
        const QString target = QStringLiteral("/rest/v1/velmoraviewer_settings") +
                               (c.query.isEmpty() ? QString() : QLatin1Char('?') + c.query);
        const Reply reply = send("PATCH", target, c.body.toUtf8(), headers);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        if (c.status >= 400) {
            EXPECT_EQ(reply.object().value(QStringLiteral("code")).toString(), QLatin1String(c.code));
        } else {
            // A missing header is compared as an empty text, so a case that expects a range fails
            // with a readable difference.
            EXPECT_EQ(reply.headers.contains("content-range") ? reply.headers.at("content-range") : QByteArray(),
                      QByteArray(c.range));
            // A 200 has a body even when no row matched, an empty JSON list, so a client can parse
            // it without a special case.
            EXPECT_EQ(reply.body.isEmpty(), c.status == 204);
        }
        // The losing side of a concurrent write gets 200 as well; the length of the list is what
        // tells it that its copy was out of date.
        if (c.status == 200) {
            ASSERT_EQ(reply.array().size(), c.rows);
            if (c.rows == 1) {
                // Starts from the row as reset and replaces what the body sent: "data" and the
                // date. "updated_by" keeps its old value, which shows that a change leaves unsent
                // columns alone.
                QJsonObject expected = settingsRow(c.who->id, after);
                expected.insert(QStringLiteral("updated_at"), written);
                EXPECT_EQ(reply.array()[0].toObject(), expected) << "the whole row as changed";
            }
        }

        // Read after refusals too. The date is compared as text, so a stored
        // "2024-05-02T12:00:00.123456+02:00" must not come back converted to UTC or cut to
        // milliseconds.
        const QJsonObject annNow = get(settingsQuery(ann.id), Auth::user(ann)).array()[0].toObject();
        EXPECT_EQ(annNow.value(QStringLiteral("data")).toObject(), c.annChanged ? after : before);
        EXPECT_EQ(annNow.value(QStringLiteral("updated_at")).toString(), c.annChanged ? written : read);
        EXPECT_EQ(get(settingsQuery(bob.id), Auth::user(bob)).array()[0].toObject().value(QStringLiteral("data")),
                  c.bobChanged ? after : before);
    }
}

// Several computers writing over the same copy at once: one write lands, the others find the row changed.
TEST_F(RestTablesTest, OfSeveralWritesOverOneCopyExactlyOneLands) {
    // All eight requests filter on the date the row has at the start and write a different one.
    // The first to be handled therefore makes the filter false for the rest, provided that the
    // server tests the filter and writes the row as one step; if two could pass the test before
    // either wrote, two rows would be reported below.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    ASSERT_EQ(
        postJson(QStringLiteral("/rest/v1/velmoraviewer_settings"), settingsRow(ann.id, {}), Auth::user(ann)).status,
        201);
    // Used directly because the harness calls return a finished reply, which would send the writes
    // one after another. The replies are children of this manager and are deleted with it.
    QNetworkAccessManager network;
    QList<QNetworkReply*> replies;
    for (int i = 0; i < 8; ++i) {
        QNetworkRequest request(
            QUrl(server().baseUrl() + QStringLiteral("/rest/v1/velmoraviewer_settings?id=eq.%1&updated_at=eq.%2")
                                          .arg(ann.id, QStringLiteral("2024-05-01T09:30:00.250Z"))));
        request.setRawHeader("apikey", kKey);
        request.setRawHeader("Authorization", "Bearer " + ann.accessToken);
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Prefer", "return=representation");
        // Each writer signs with its own name and date: number 3 writes "computer 3" and
        // "2024-05-01T09:31:00.003Z". None of these dates equals the one filtered on, so a row
        // that has been written cannot match again.
        replies.append(network.sendCustomRequest(
            request, "PATCH",
            QStringLiteral(R"({"updated_by":"computer %1","updated_at":"2024-05-01T09:31:00.%2Z"})")
                .arg(i)
                .arg(i, 3, 10, QLatin1Char('0'))
                .toUtf8()));
    }
    corvane::test::waitUntil([&] { return std::ranges::all_of(replies, &QNetworkReply::isFinished); });

    // Collects the names from the rows each reply returned. Status alone cannot tell the winner
    // from the others, since all get 200; the winner is the one whose list is not empty.
    QStringList landed;
    for (QNetworkReply* reply : replies) {
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        for (const QJsonValue& row : QJsonDocument::fromJson(reply->readAll()).array())
            landed.append(row.toObject().value(QStringLiteral("updated_by")).toString());
    }
    ASSERT_EQ(landed.size(), 1) << landed.join(QStringLiteral(", ")).toStdString();
    // The reported winner must also be what is stored. Otherwise a later write could have replaced
    // it while being told that it changed nothing.
    const QJsonObject row =
        get(QStringLiteral("/rest/v1/velmoraviewer_settings?select=updated_by"), Auth::user(ann)).array()[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("updated_by")).toString(), landed[0]);
}

// The payload mixes nested objects, fractions, a character outside ASCII and an empty list, so a
// loss in parsing, storing or writing any of them shows in the comparison.
TEST_F(RestTablesTest, SettingsRowRoundTripsItsPayload) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QJsonObject data{
        {QStringLiteral("settings"),
         QJsonObject{{QStringLiteral("taxRate"), 0.2}, {QStringLiteral("name"), QStringLiteral("Studio ✓")}}},
        {QStringLiteral("frames"), QJsonArray{QJsonObject{{QStringLiteral("width"), 1.25}}}},
        {QStringLiteral("customLayouts"), QJsonArray{}}};
    ASSERT_EQ(
        postJson(QStringLiteral("/rest/v1/velmoraviewer_settings"), settingsRow(ann.id, data), Auth::user(ann), kUpsert)
            .status,
        201);
    const Reply read = get(settingsQuery(ann.id), Auth::user(ann));
    ASSERT_EQ(read.status, 200);
    ASSERT_EQ(read.array().size(), 1);
    // The date comes back with its three digits as sent. The filter that follows spells the same
    // instant as ".25" with an offset and still finds the row: reading keeps the text, matching
    // compares the instant.
    EXPECT_EQ(read.array()[0].toObject(),
              (QJsonObject{{QStringLiteral("data"), data},
                           {QStringLiteral("updated_at"), QStringLiteral("2024-05-01T09:30:00.250Z")}}));
    // A filter on another column, in the value's own type.
    EXPECT_EQ(
        get(QStringLiteral("/rest/v1/velmoraviewer_settings?updated_at=eq.2024-05-01T09:30:00.25%2B00:00&select=id"),
            Auth::user(ann))
            .array()
            .size(),
        1);
    // A key that matches nothing gives an empty list.
    EXPECT_EQ(
        get(QStringLiteral("/rest/v1/velmoraviewer_settings?id=eq.other&select=id"), Auth::user(ann)).array().size(),
        0);
}

// Ann stores a profile and a settings row, then Bob tries to read and to replace them. Reads are
// narrowed silently to an empty list, while writes are refused aloud with 403; the last reads
// check that Ann's rows are as she left them.
TEST_F(RestTablesTest, AnAccountNeitherReadsNorWritesAnotherAccountsRows) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    const QJsonObject annProfile{{QStringLiteral("id"), ann.id}, {QStringLiteral("first_name"), QStringLiteral("Ann")}};
    ASSERT_EQ(postJson(QStringLiteral("/rest/v1/profiles"), annProfile, Auth::user(ann), kUpsert).status, 201);
    const QJsonObject annData{
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("owner"), QStringLiteral("ann")}}}};
    ASSERT_EQ(postJson(QStringLiteral("/rest/v1/velmoraviewer_settings"), settingsRow(ann.id, annData), Auth::user(ann),
                       kUpsert)
                  .status,
              201);

    // Reading: Bob sees no rows of Ann's, whatever he filters on.
    EXPECT_EQ(get(profileQuery(ann.id), Auth::user(bob)).array(), QJsonArray());
    // Without a filter the answer is still limited to Bob's own rows. He has none yet, since
    // signing up does not create a profile row.
    EXPECT_EQ(get(QStringLiteral("/rest/v1/profiles"), Auth::user(bob)).array(), QJsonArray());
    EXPECT_EQ(get(settingsQuery(ann.id), Auth::user(bob)).array(), QJsonArray());

    // Writing: Bob may write neither of Ann's rows, nor a settings row under any key but his own id; each
    // refusal is row security's, and leaves nothing behind.
    const QJsonObject forged{{QStringLiteral("id"), ann.id}, {QStringLiteral("first_name"), QStringLiteral("Mallory")}};
    const QJsonObject bobData{
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("owner"), QStringLiteral("bob")}}}};
    // The last entry belongs to no account at all, so it shows that the rule is "the key is the
    // caller's id" and not merely "the key is not someone else's".
    const struct Write {
        const char* name;
        QString table;
        QJsonObject row;
    } writes[] = {
        {"Ann's profile", QStringLiteral("profiles"), forged},
        {"Ann's settings row", QStringLiteral("velmoraviewer_settings"), settingsRow(ann.id, bobData)},
        {"a settings row under a key of no account", QStringLiteral("velmoraviewer_settings"),
         settingsRow(QStringLiteral("studio"), bobData)},
    };
    for (const Write& write : writes) {
        // Sent as a merge, the form that would overwrite Ann's row if the ownership rule let it
        // through.
        const Reply refused = postJson(QStringLiteral("/rest/v1/") + write.table, write.row, Auth::user(bob), kUpsert);
        EXPECT_EQ(refused.status, 403) << write.name;
        EXPECT_EQ(refused.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501")) << write.name;
    }

    EXPECT_EQ(get(profileQuery(ann.id), Auth::user(ann)).array()[0].toObject().value(QStringLiteral("first_name")),
              QStringLiteral("Ann"));
    EXPECT_EQ(get(settingsQuery(ann.id), Auth::user(ann)).array()[0].toObject().value(QStringLiteral("data")), annData);
    EXPECT_EQ(get(settingsQuery(ann.id), Auth::user(bob)).array(), QJsonArray());
    EXPECT_EQ(get(QStringLiteral("/rest/v1/velmoraviewer_settings?select=id"), Auth::user(bob)).array(), QJsonArray());
}

// A caller without an account gets 401 instead of the empty list another account would see. The id
// in the filter is a real one, and Auth::anon() and Auth::omitted() are treated alike.
TEST_F(RestTablesTest, AccountTablesRefuseAnonymousCallers) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    for (const QString& table : {QStringLiteral("profiles"), QStringLiteral("velmoraviewer_settings")}) {
        const QString path = QStringLiteral("/rest/v1/") + table;
        EXPECT_EQ(get(path + QStringLiteral("?id=eq.") + ann.id, Auth::anon()).status, 401) << table.toStdString();
        EXPECT_EQ(get(path + QStringLiteral("?id=eq.") + ann.id, Auth::omitted()).status, 401) << table.toStdString();
        EXPECT_EQ(postJson(path, QJsonObject{{QStringLiteral("id"), ann.id}}, Auth::anon(), kUpsert).status, 401)
            << table.toStdString();
    }
}

// Runs the same series on three tables: inserts as anonymous and as Ann, plain and merging, then
// reads, an insert with a chosen key, changes, and an insert that asks for its row back. Just the
// plain and merging inserts may succeed.
TEST_F(RestTablesTest, InsertOnlyTablesTakeRowsAndGiveNoneBack) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const struct Row {
        const char* table;
        QJsonObject row;
        // Comes last with a default so that the one table which needs an account,
        // "incoming_orders", is the one that has to say so.
        bool anonymous = true;  ///< the publishable key alone may add rows
    } rows[] = {
        {"app_errors",
         {{QStringLiteral("kind"), QStringLiteral("crash")},
          {QStringLiteral("message"), QStringLiteral("Unclean shutdown")},
          {QStringLiteral("context"), QStringLiteral("App did not shut down cleanly (likely a crash or force-quit).")},
          {QStringLiteral("app_version"), QStringLiteral("v2.4.1 (57) · beta")},
          {QStringLiteral("os_version"), QStringLiteral("Debian 12")},
          {QStringLiteral("device"), QStringLiteral("Mac")}}},
        {"app_feedback",
         {{QStringLiteral("name"), QString()},
          {QStringLiteral("email"), QString()},
          {QStringLiteral("message"), QStringLiteral("Lovely")},
          {QStringLiteral("app_version"), QStringLiteral("v2.4.1 (57) · beta")}}},
        {"incoming_orders",
         {{QStringLiteral("customer_name"), QStringLiteral("Ann")},
          {QStringLiteral("customer_email"), QStringLiteral("ann@example.com")},
          {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("price"), 12.5},
                                                           {QStringLiteral("quantity"), 3},
                                                           {QStringLiteral("line_total"), 37.5}}}},
          {QStringLiteral("totals"), QJsonObject{{QStringLiteral("gross"), 37.5}}},
          {QStringLiteral("notes"), QString()},
          {QStringLiteral("price_adjustment"), 0},
          {QStringLiteral("lightblue_xml"), QStringLiteral("<Client/>")},
          {QStringLiteral("status"), QStringLiteral("pending")},
          {QStringLiteral("pdf_path"), QStringLiteral("incoming-orders/A.pdf")}},
         false},
    };
    // The order names the PDF that Ann stored first, as the application's hand-off does.
    ASSERT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/A.pdf"), "%PDF", Auth::user(ann), false).status,
              200);
    for (const Row& r : rows) {
        const QString path = QStringLiteral("/rest/v1/") + QLatin1String(r.table);
        // The same row is sent up to four times and accepted each time. With no key in the row
        // there is nothing for a second copy to collide with, so a merge request adds a row just
        // like a plain insert.
        EXPECT_EQ(postJson(path, r.row, Auth::anon()).status, r.anonymous ? 201 : 401) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::user(ann)).status, 201) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::user(ann), kUpsert).status, 201) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::anon(), kUpsert).status, r.anonymous ? 201 : 401) << r.table;
        // Reading is refused by status, 401 without an account and 403 with one, not answered with
        // an empty list as in the account tables.
        EXPECT_EQ(get(path, Auth::anon()).status, 401) << r.table;
        EXPECT_EQ(get(path, Auth::user(ann)).status, 403) << r.table;
        // A row cannot pick its key, so it can never land on (and replace) an existing one.
        QJsonObject withKey = r.row;
        withKey.insert(QStringLiteral("id"), QStringLiteral("00000000-0000-4000-8000-000000000000"));
        EXPECT_EQ(postJson(path, withKey, Auth::user(ann), kUpsert).status, 400) << r.table;
        // The cast is needed because the list's element type cannot be deduced from a bare nullptr
        // next to a pointer. Null stands for a caller with the publishable key alone.
        for (const Account* who : {static_cast<const Account*>(nullptr), &ann}) {
            // No row has the id "x", yet the change is refused: the permission belongs to the
            // table and does not depend on whether a filter matches.
            const Reply changed =
                send("PATCH", path + QStringLiteral("?id=eq.x"), R"({"message":"changed"})",
                     {{"Content-Type", "application/json"},
                      {"Authorization", QByteArray("Bearer ") + (who ? who->accessToken : QByteArray(kKey))}});
            EXPECT_EQ(changed.status, who ? 403 : 401) << r.table;
            EXPECT_EQ(changed.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501")) << r.table;
        }
        // Giving the rows back would read them: the insert is refused whole.
        EXPECT_EQ(postJson(path, r.row, Auth::user(ann), "return=representation").status, 403) << r.table;
    }
}

// An order row records the account that sent it, as the hosted deployment takes it from the caller's token:
// the CRM knows whose order it is, and nobody can name another account as the sender.
TEST_F(RestTablesTest, AnOrderRowRecordsTheAccountThatSentIt) {
    // Ann sends an order without naming herself, and Bob sends one that names Ann. The first must
    // be stored under Ann's id and the second not at all.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    const QString path = QStringLiteral("/rest/v1/incoming_orders");
    const QJsonObject order{{QStringLiteral("customer_name"), QStringLiteral("Jo")},
                            {QStringLiteral("status"), QStringLiteral("pending")}};
    EXPECT_EQ(postJson(path, order, Auth::user(ann)).status, 201);
    QJsonObject forged = order;
    forged.insert(QStringLiteral("user_id"), ann.id);
    // 400 and not 403: "user_id" is refused as something a client may not send, before the
    // question of whose id it holds.
    EXPECT_EQ(postJson(path, forged, Auth::user(bob)).status, 400);
    // Clients cannot read this table, so the test looks into the database file itself, once the
    // server has stopped.
    stopServer();
    auto db = Database::open(dataDir() + QStringLiteral("/backend.sqlite3"));
    ASSERT_TRUE(db) << db.error().toStdString();
    // Rows of the REST tables are kept as JSON text in "body", with the table's name beside it, so
    // the sender is read out of the parsed object.
    auto rows = (*db)->query("SELECT body FROM rest_rows WHERE table_name = 'incoming_orders'");
    QStringList senders;
    while (rows->step())
        senders.append(
            QJsonDocument::fromJson(rows->text(0).toUtf8()).object().value(QStringLiteral("user_id")).toString());
    // Exactly one entry: it proves both that Ann's id was filled in and that Bob's refused row
    // left nothing behind.
    EXPECT_EQ(senders, QStringList{ann.id});
}

// An order keeps to what the application sends and names as its PDF only one its own account added to the
// order bucket, which every account shares; a breach is refused as row security refuses it.
TEST_F(RestTablesTest, AnOrderKeepsToItsBoundsAndNamesOnlyItsOwnPdf) {
    // Both accounts first add a PDF to the shared order bucket, so the cases can name a file of
    // one's own, another account's file and a file that does not exist.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    for (const auto& [who, name] : {std::pair{&ann, "ANN.pdf"}, std::pair{&bob, "BOB.pdf"}})
        ASSERT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/") + QLatin1String(name), "%PDF",
                         Auth::user(*who), false, "POST", "application/pdf")
                      .status,
                  200);
    // This object exists and is Ann's own, stored in her folder of the bucket. When an order names
    // it below and is refused, the bucket is the reason, not a missing file or a foreign owner.
    ASSERT_EQ(upload(QStringLiteral("/storage/v1/object/velmoraviewer-assets/frames/oak.jpg"), "jpeg", Auth::user(ann))
                  .status,
              200);
    // A path must start with the bucket's name, so "ANN.pdf" alone is refused although the object
    // exists. A null path is accepted, since an order may come without a PDF. The last case has a
    // good path and an adjustment of 10^13, beyond the 10^12 bound, so its refusal comes from the
    // amount.
    const struct Case {
        const Account* who;
        QJsonValue pdfPath;
        int status;
        QJsonValue priceAdjustment = 0;
    } cases[] = {
        {&ann, QStringLiteral("incoming-orders/ANN.pdf"), 201},
        {&ann, QJsonValue(), 201},
        {&bob, QStringLiteral("incoming-orders/BOB.pdf"), 201},
        {&ann, QStringLiteral("incoming-orders/BOB.pdf"), 403},
        {&ann, QStringLiteral("incoming-orders/NONE.pdf"), 403},
        {&ann, QStringLiteral("ANN.pdf"), 403},
        {&ann, QStringLiteral("velmoraviewer-assets/") + ann.id + QStringLiteral("/frames/oak.jpg"), 403},
        {&ann, QStringLiteral("incoming-orders/ANN.pdf"), 403, 1e13},
    };
    for (const Case& c : cases) {
        const QJsonObject order{{QStringLiteral("customer_name"), QStringLiteral("Jo")},
                                {QStringLiteral("status"), QStringLiteral("pending")},
                                {QStringLiteral("price_adjustment"), c.priceAdjustment},
                                {QStringLiteral("pdf_path"), c.pdfPath}};
        const Reply sent = postJson(QStringLiteral("/rest/v1/incoming_orders"), order, Auth::user(*c.who));
        EXPECT_EQ(sent.status, c.status) << c.pdfPath.toString().toStdString();
        // Another account's file, a missing file and a broken bound all give the same status and
        // code, so a client cannot tell these reasons apart by them.
        if (c.status == 403) {
            EXPECT_EQ(sent.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
        }
    }
}

// An order is held to its bounds as the hosted database holds it: as the text the client wrote, a number's
// digits as written (1.50 is one character longer than 1.5, though both read as the same number), an amount
// in the lines or totals compared as the exact decimal it writes, the adjustment as a double-precision number,
// and only as "pending". One row of a list beyond a bound refuses the list whole.
TEST_F(RestTablesTest, AnOrderIsHeldToItsBoundsAsWrittenAndOnlyAsPending) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // The bodies below are sent as raw bytes with these headers. Built as a QJsonObject, 1.50
    // would be written out as 1.5 and the digits under test would be lost before they reached the
    // server.
    const Headers headers{{"Content-Type", "application/json"}, {"Authorization", "Bearer " + ann.accessToken}};
    // {"net": 1.50, "currency": "…"} as the database writes it: 29 characters around the code.
    const QByteArray code(1000 - 29, 'X');
    // "code" is 971 characters, so with the 29 around it the totals written with 1.50 are exactly
    // 1,000 and pass; 1.500 makes 1,001 and fails; 15e-1 is written as 1.5, makes 999 and passes.
    // For the amounts, a price of 10^12 plus 10^-10 is refused as an exact decimal, but the same
    // adjustment rounds to 10^12 as a double and is accepted. Doubles near 10^12 are about 0.0001
    // apart, so 0.001 more is seen and refused.
    const struct Case {
        QByteArray body;
        int status;
    } cases[] = {
        {R"({"customer_name":"Jo"})", 201},
        {R"({"customer_name":"Jo","status":"pending"})", 201},
        {R"({"customer_name":"Jo","status":"pending"})", 201},
        {R"({"customer_name":"Jo","status":"paid"})", 403},
        {R"({"customer_name":"Jo","status":"Pending"})", 403},
        {R"({"customer_name":"Jo","status":null})", 403},
        {R"({"totals":{"currency":")" + code + R"(","net":1.50}})", 201},
        {R"({"totals":{"currency":")" + code + R"(","net":1.500}})", 403},
        // Stored as 1.5.
        {R"({"totals":{"currency":")" + code + R"(","net":15e-1}})", 201},
        {R"({"items":[{"price":1000000000000.0000000000}]})", 201},
        {R"({"items":[{"price":1000000000000.0000000001}]})", 403},
        {R"({"price_adjustment":1000000000000.0000000001})", 201},
        {R"({"price_adjustment":1000000000000.001})", 403},
        {R"([{"customer_name":"one"},{"customer_name":"two","status":"paid"}])", 403},
    };
    // Counts the accepted requests. Each accepted body is a single object and adds one row, so
    // this is also the number of rows expected in the database.
    int stored = 0;
    for (const Case& c : cases) {
        const Reply sent = send("POST", QStringLiteral("/rest/v1/incoming_orders"), c.body, headers);
        EXPECT_EQ(sent.status, c.status) << c.body.left(120).toStdString();
        stored += sent.status == 201;
    }
    stopServer();
    auto db = Database::open(dataDir() + QStringLiteral("/backend.sqlite3"));
    ASSERT_TRUE(db) << db.error().toStdString();
    auto count = (*db)->query("SELECT count(*) FROM rest_rows WHERE table_name = 'incoming_orders'");
    ASSERT_TRUE(count->step());
    // The refused list holds a good order before the bad one. Had the good one been stored before
    // the second was checked, the count would be one higher than "stored".
    EXPECT_EQ(count->integer(0), stored) << "no row of a refused list";
}

// The application hands off one order a request; one request adds at most ten, and one with more adds none.
TEST_F(RestTablesTest, OneRequestAddsAtMostTenOrders) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Builds a list of small orders that each pass on their own, so that the length of the list is
    // the one thing that can refuse it.
    const auto orders = [](int count) {
        QJsonArray rows;
        for (int i = 0; i < count; ++i) rows.append(QJsonObject{{QStringLiteral("customer_name"), QString::number(i)}});
        return rows;
    };
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/incoming_orders"), orders(10), Auth::user(ann)).status, 201);
    // 11 is the first length over the limit. It is answered with 413, a size error, and not with
    // the 403 used for an order beyond its bounds.
    const Reply refused = postJson(QStringLiteral("/rest/v1/incoming_orders"), orders(11), Auth::user(ann));
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.object().value(QStringLiteral("code")).toString(), QStringLiteral("54000"));
    stopServer();
    auto db = Database::open(dataDir() + QStringLiteral("/backend.sqlite3"));
    ASSERT_TRUE(db) << db.error().toStdString();
    auto count = (*db)->query("SELECT count(*) FROM rest_rows WHERE table_name = 'incoming_orders'");
    ASSERT_TRUE(count->step());
    // 10 and not 20: the longer list is not cut to its first ten rows.
    EXPECT_EQ(count->integer(0), 10);
}

TEST_F(RestTablesTest, ReleasePolicyIsReadByAnyoneAndWrittenByNoClient) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Written through the service inside the test's process, because no request from a client can
    // put a row here. "beta_enabled" and "message" are left out and must read as null.
    ASSERT_TRUE(server().service().putAsOperator(
        QStringLiteral("app_releases"), {{QStringLiteral("id"), QStringLiteral("velmoraviewer")},
                                         {QStringLiteral("latest_version"), QStringLiteral("1.5")},
                                         {QStringLiteral("min_version"), QStringLiteral("1.0")},
                                         {QStringLiteral("download_url"), QStringLiteral("https://example.com/dl")}}));
    const QString query = QStringLiteral(
        "/rest/v1/"
        "app_releases?id=eq.velmoraviewer&select=latest_version,min_version,beta_enabled,download_url,message");
    const Reply read = get(query, Auth::anon());
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.array(),
              (QJsonArray{QJsonObject{{QStringLiteral("latest_version"), QStringLiteral("1.5")},
                                      {QStringLiteral("min_version"), QStringLiteral("1.0")},
                                      {QStringLiteral("beta_enabled"), QJsonValue()},
                                      {QStringLiteral("download_url"), QStringLiteral("https://example.com/dl")},
                                      {QStringLiteral("message"), QJsonValue()}}}));
    // Names the existing row and would raise its "min_version" to 99. As a merge it would replace
    // the value if the write rule failed, which the read at the end would show.
    const QJsonObject forged{{QStringLiteral("id"), QStringLiteral("velmoraviewer")},
                             {QStringLiteral("min_version"), QStringLiteral("99")}};
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/app_releases"), forged, Auth::anon(), kUpsert).status, 401);
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/app_releases"), forged, Auth::user(ann), kUpsert).status, 403);
    // Changing by filter is a separate way to write from inserting, so it is checked on its own
    // against the same rule.
    EXPECT_EQ(send("PATCH", QStringLiteral("/rest/v1/app_releases?id=eq.velmoraviewer"), R"({"min_version":"99"})",
                   {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + ann.accessToken}})
                  .status,
              403);
    EXPECT_EQ(get(query, Auth::anon()).array()[0].toObject().value(QStringLiteral("min_version")),
              QStringLiteral("1.0"));
}

TEST_F(RestTablesTest, MalformedRequestsAreRefusedWithTheirReason) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // "ID" in a target or a body stands for Ann's id, which is known only at run time. With her
    // real id the row-ownership rule is met, so the profile cases fail for the reason they are
    // named after.
    const struct Row {
        const char* name;
        QByteArray method;
        QString target;
        QByteArray body;
        int status;
        // The code tells refusals with the same status apart. A GET parameter that is not known,
        // such as "limit", is taken as a filter on a column and gives 42703, while an unknown
        // column in a body gives PGRST204. The settings case uses the key "studio", which Ann may
        // not write, yet expects 22P02: values are checked before ownership.
        const char* code;
    } rows[] = {
        {"unknown table", "GET", QStringLiteral("/rest/v1/users"), {}, 404, "PGRST205"},
        {"unknown selected column", "GET", QStringLiteral("/rest/v1/profiles?select=id,password"), {}, 400, "42703"},
        {"unknown filter column", "GET", QStringLiteral("/rest/v1/profiles?limit=1"), {}, 400, "42703"},
        {"operator other than eq", "GET", QStringLiteral("/rest/v1/profiles?id=neq.x"), {}, 400, "PGRST100"},
        {"body not JSON", "POST", QStringLiteral("/rest/v1/profiles"), "id=1", 400, "PGRST102"},
        {"array of non-objects", "POST", QStringLiteral("/rest/v1/profiles"), "[1]", 400, "PGRST102"},
        {"unknown column", "POST", QStringLiteral("/rest/v1/profiles"), R"({"id":"ID","role":"admin"})", 400,
         "PGRST204"},
        {"wrong type", "POST", QStringLiteral("/rest/v1/profiles"), R"({"id":"ID","first_name":5})", 400, "22P02"},
        {"unreadable date", "POST", QStringLiteral("/rest/v1/velmoraviewer_settings"),
         R"({"id":"studio","updated_at":"yesterday"})", 400, "22P02"},
        {"no key", "POST", QStringLiteral("/rest/v1/profiles"), R"({"first_name":"Ann"})", 400, "23502"},
        {"other method", "DELETE", QStringLiteral("/rest/v1/profiles?id=eq.ID"), {}, 405, "PGRST117"},
    };
    for (const Row& r : rows) {
        // Works on a copy, as the table is const and replace() changes its string in place. The
        // match is case-sensitive, so "id=eq.ID" keeps its column name and gets just the value
        // replaced.
        const QString target = QString(r.target).replace(QStringLiteral("ID"), ann.id);
        QByteArray body = r.body;
        body.replace("ID", ann.id.toLatin1());
        const Reply reply =
            send(r.method, target, body,
                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + ann.accessToken}});
        EXPECT_EQ(reply.status, r.status) << r.name << ": " << reply.body.toStdString();
        EXPECT_EQ(reply.object().value(QStringLiteral("code")).toString(), QLatin1String(r.code)) << r.name;
    }
    // Several of the refused bodies named Ann's own key, so an empty list here shows that none of
    // them was stored in part.
    EXPECT_EQ(get(profileQuery(ann.id), Auth::user(ann)).array(), QJsonArray());
}

// A date column compares instants to the microsecond, as the hosted database keeps them, whatever the spelling.
TEST(TimestampTest, TextsNameTheirInstantToTheMicrosecond) {
    // The factor makes microseconds out of seconds. The cast comes before the multiplication
    // because the product, about 1.7 * 10^15, does not fit in 32 bits.
    const std::int64_t base = std::int64_t(1714555800) * 1'000'000;  // 2024-05-01T09:30:00Z
    // Offsets are subtracted to reach UTC: 11:30 at +02 and 04:00 at -05:30 are both 09:30Z. A
    // text without an offset is read as UTC, and a bare date as its midnight, 9 hours 30 minutes
    // before the base. Rounding can carry into the next second, as .9999996 does. No value means
    // the text is no date: a day or hour that does not exist, an offset out of range, or a space
    // where the plus sign should be.
    const struct Row {
        const char* text;
        std::optional<std::int64_t> micros;
    } rows[] = {
        {"2024-05-01T09:30:00Z", base},
        {"2024-05-01T09:30:00.250Z", base + 250'000},
        {"2024-05-01T09:30:00.25+00:00", base + 250'000},
        {"2024-05-01 11:30:00.25+02", base + 250'000},
        {"2024-05-01T04:00:00.250123-05:30", base + 250'123},
        {"2024-05-01T09:30:00.2501235", base + 250'124},  // a seventh digit rounds
        {"2024-05-01T09:30:00.9999996Z", base + 1'000'000},
        {"2024-05-01T09:30", base},
        {"2024-05-01", base - (9 * 3600 + 30 * 60) * std::int64_t(1'000'000)},
        {"2024-05-01T09:30:00.25 00:00", std::nullopt},
        {"2024-02-30T09:30:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T09:30:00+16:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    // The same function result decides equality for date filters, so two spellings that give one
    // number here match each other in a query.
    for (const Row& row : rows) EXPECT_EQ(timestampMicros(QString::fromLatin1(row.text)), row.micros) << row.text;
}

}  // namespace
}  // namespace corvane::backend::test
