// The tables under "/rest/v1/": reads with "eq." filters and "select", inserts and merge upserts, and
// the rule of each table about who may read and write which rows.
#include "BackendHarness.h"
#include "core/Database.h"

#include <QJsonDocument>

namespace corvane::backend::test {
namespace {

using RestTablesTest = BackendTest;

const QByteArray kUpsert = "resolution=merge-duplicates,return=minimal";

QString profileQuery(const QString& id) {
    return QStringLiteral("/rest/v1/profiles?id=eq.%1&select=id,first_name,last_name,email,company").arg(id);
}
QString settingsQuery(const QString& id) {
    return QStringLiteral("/rest/v1/velmoraviewer_settings?id=eq.%1&select=data,updated_at").arg(id);
}
QJsonObject settingsRow(const QString& id, const QJsonObject& data) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("data"), data},
            {QStringLiteral("updated_at"), QStringLiteral("2024-05-01T09:30:00.250Z")},
            {QStringLiteral("updated_by"), QStringLiteral("Studio iMac · v2.3 (41) · beta")}};
}

TEST_F(RestTablesTest, ProfileUpsertMergesTheSentColumns) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Reply saved = postJson(QStringLiteral("/rest/v1/profiles"),
                                 QJsonObject{{QStringLiteral("id"), ann.id},
                                             {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                             {QStringLiteral("first_name"), QStringLiteral("Ann")},
                                             {QStringLiteral("company"), QStringLiteral("Studio")}},
                                 Auth::user(ann), kUpsert);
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
    EXPECT_EQ(read.array()[0].toObject(), (QJsonObject{{QStringLiteral("id"), ann.id},
                                                       {QStringLiteral("first_name"), QStringLiteral("Ann")},
                                                       {QStringLiteral("last_name"), QJsonValue()},
                                                       {QStringLiteral("email"), QString()},
                                                       {QStringLiteral("company"), QStringLiteral("Studio")}}));
}

TEST_F(RestTablesTest, InsertWithoutMergeRefusesAnExistingKey) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QJsonObject row{{QStringLiteral("id"), ann.id}, {QStringLiteral("email"), QStringLiteral("ann@example.com")}};
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/profiles"), row, Auth::user(ann)).status, 201);
    const Reply again = postJson(QStringLiteral("/rest/v1/profiles"), row, Auth::user(ann));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.object().value(QStringLiteral("code")).toString(), QStringLiteral("23505"));
}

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
    EXPECT_EQ(
        get(QStringLiteral("/rest/v1/velmoraviewer_settings?id=eq.other&select=id"), Auth::user(ann)).array().size(),
        0);
}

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
    EXPECT_EQ(get(QStringLiteral("/rest/v1/profiles"), Auth::user(bob)).array(), QJsonArray());
    EXPECT_EQ(get(settingsQuery(ann.id), Auth::user(bob)).array(), QJsonArray());

    // Writing: Bob may write neither of Ann's rows, nor a settings row under any key but his own id; each
    // refusal is row security's, and leaves nothing behind.
    const QJsonObject forged{{QStringLiteral("id"), ann.id}, {QStringLiteral("first_name"), QStringLiteral("Mallory")}};
    const QJsonObject bobData{
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("owner"), QStringLiteral("bob")}}}};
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

TEST_F(RestTablesTest, InsertOnlyTablesTakeRowsAndGiveNoneBack) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const struct Row {
        const char* table;
        QJsonObject row;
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
    for (const Row& r : rows) {
        const QString path = QStringLiteral("/rest/v1/") + QLatin1String(r.table);
        EXPECT_EQ(postJson(path, r.row, Auth::anon()).status, r.anonymous ? 201 : 401) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::user(ann)).status, 201) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::user(ann), kUpsert).status, 201) << r.table;
        EXPECT_EQ(postJson(path, r.row, Auth::anon(), kUpsert).status, r.anonymous ? 201 : 401) << r.table;
        EXPECT_EQ(get(path, Auth::anon()).status, 401) << r.table;
        EXPECT_EQ(get(path, Auth::user(ann)).status, 403) << r.table;
        // A row cannot pick its key, so it can never land on (and replace) an existing one.
        QJsonObject withKey = r.row;
        withKey.insert(QStringLiteral("id"), QStringLiteral("00000000-0000-4000-8000-000000000000"));
        EXPECT_EQ(postJson(path, withKey, Auth::user(ann), kUpsert).status, 400) << r.table;
        EXPECT_EQ(send("PATCH", path + QStringLiteral("?id=eq.x"), R"({"message":"changed"})",
                       {{"Content-Type", "application/json"}, {"Authorization", QByteArray("Bearer ") + kKey}})
                      .status,
                  405)
            << r.table;
    }
}

// An order row records the account that sent it, as the hosted deployment takes it from the caller's token:
// the CRM knows whose order it is, and nobody can name another account as the sender.
TEST_F(RestTablesTest, AnOrderRowRecordsTheAccountThatSentIt) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    const QString path = QStringLiteral("/rest/v1/incoming_orders");
    const QJsonObject order{{QStringLiteral("customer_name"), QStringLiteral("Jo")},
                            {QStringLiteral("status"), QStringLiteral("pending")}};
    EXPECT_EQ(postJson(path, order, Auth::user(ann)).status, 201);
    QJsonObject forged = order;
    forged.insert(QStringLiteral("user_id"), ann.id);
    EXPECT_EQ(postJson(path, forged, Auth::user(bob)).status, 400);
    stopServer();
    auto db = Database::open(dataDir() + QStringLiteral("/backend.sqlite3"));
    ASSERT_TRUE(db) << db.error().toStdString();
    auto rows = (*db)->query("SELECT body FROM rest_rows WHERE table_name = 'incoming_orders'");
    QStringList senders;
    while (rows->step())
        senders.append(
            QJsonDocument::fromJson(rows->text(0).toUtf8()).object().value(QStringLiteral("user_id")).toString());
    EXPECT_EQ(senders, QStringList{ann.id});
}

TEST_F(RestTablesTest, ReleasePolicyIsReadByAnyoneAndWrittenByNoClient) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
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
    const QJsonObject forged{{QStringLiteral("id"), QStringLiteral("velmoraviewer")},
                             {QStringLiteral("min_version"), QStringLiteral("99")}};
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/app_releases"), forged, Auth::anon(), kUpsert).status, 401);
    EXPECT_EQ(postJson(QStringLiteral("/rest/v1/app_releases"), forged, Auth::user(ann), kUpsert).status, 403);
    EXPECT_EQ(get(query, Auth::anon()).array()[0].toObject().value(QStringLiteral("min_version")),
              QStringLiteral("1.0"));
}

TEST_F(RestTablesTest, MalformedRequestsAreRefusedWithTheirReason) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const struct Row {
        const char* name;
        QByteArray method;
        QString target;
        QByteArray body;
        int status;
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
        const QString target = QString(r.target).replace(QStringLiteral("ID"), ann.id);
        QByteArray body = r.body;
        body.replace("ID", ann.id.toLatin1());
        const Reply reply =
            send(r.method, target, body,
                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + ann.accessToken}});
        EXPECT_EQ(reply.status, r.status) << r.name << ": " << reply.body.toStdString();
        EXPECT_EQ(reply.object().value(QStringLiteral("code")).toString(), QLatin1String(r.code)) << r.name;
    }
    EXPECT_EQ(get(profileQuery(ann.id), Auth::user(ann)).array(), QJsonArray());
}

}  // namespace
}  // namespace corvane::backend::test
