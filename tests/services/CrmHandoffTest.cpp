// The CRM hand-off against a scripted server: the PDF goes first with the user's token, a refused upload is
// logged and the row still goes without "pdf_path", the row's refusal is the outcome, a record that cannot be
// written as JSON is never sent, and an order at each bound the CRM keeps is sent while one a step beyond is
// refused with its sentence before anything, its PDF included, leaves.
#include "CrmBoundCases.h"
#include "ScriptedServer.h"
#include "model/Json.h"
#include "platform/Log.h"
#include "services/CrmHandoff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::services;
using corvane::test::configFor;
using corvane::test::httpAnswer;
using corvane::test::ScriptedServer;

namespace {

// A valid order whose figures agree: 12.5 × 3 gives 37.5 for items and gross, and net 31.25 plus
// VAT 6.25 gives 37.5 again. The tests below copy it and change one field each, so a refusal comes
// from that change alone. The spaces around the name are there to show that it is sent as typed.
CrmOrder crmSample() {
    CrmOrder order;
    order.customerName = QStringLiteral("  Ann Lee ");
    order.customerEmail = QStringLiteral("ann@example.test");
    CartItem line;
    line.title = QStringLiteral("Print 8x10");
    line.kind = CartLineKind::digital;
    line.price = 12.5;
    line.quantity = 3;
    order.lines = {line};
    order.items = order.gross = 37.5;
    order.net = 31.25;
    order.vat = 6.25;
    order.currency = QStringLiteral("GBP");
    order.lightBlueXml = QStringLiteral("<Client/>");
    return order;
}

// A body that is not a JSON object gives an empty object here, so a lookup in it yields a default
// value instead of failing.
QJsonObject bodyOf(const test::ReceivedRequest& request) { return QJsonDocument::fromJson(request.body).object(); }

}  // namespace

TEST(CrmHandoff, theUploadComesFirstAndAFailedOneLeavesThePathOut) {
    ScriptedServer server;
    QNetworkAccessManager network;
    const QByteArray token = "user-access-token";
    // The answers are used in the order the requests come: 200 for the PDF's upload, then 201 for
    // the row.
    server.script({httpAnswer(200), httpAnswer(201)});
    auto sent = sendOrderToCRM(network, configFor(server.baseUrl()), token, crmSample(), QByteArray("%PDF-1.7"));
    ASSERT_TRUE(test::finish(sent));
    EXPECT_TRUE(test::resultOf(sent).has_value());
    // The count is asserted, not just expected, because the requests are read by index below.
    ASSERT_EQ(server.requests().size(), 2);
    const auto& upload = server.requests()[0];
    // The file's name is chosen during the hand-off, so only the bucket before it and the ending
    // are fixed.
    EXPECT_TRUE(upload.target.startsWith("/storage/v1/object/incoming-orders/")) << upload.target.constData();
    EXPECT_TRUE(upload.target.endsWith(".pdf"));
    EXPECT_EQ(upload.header("Authorization"), "Bearer " + token);
    // Added, not upserted: the bucket takes new objects only.
    EXPECT_FALSE(upload.hasHeader("x-upsert"));
    EXPECT_EQ(upload.header("Content-Type"), "application/pdf");
    EXPECT_EQ(upload.body, "%PDF-1.7");
    const auto& row = server.requests()[1];
    EXPECT_EQ(row.target, "/rest/v1/incoming_orders");
    EXPECT_EQ(row.header("Authorization"), "Bearer " + token);
    EXPECT_EQ(row.header("Prefer"), "return=minimal");
    const QJsonObject record = bodyOf(row);
    // The row names the PDF by bucket and file name, without the storage route: an upload to
    // /storage/v1/object/incoming-orders/X.pdf is recorded as incoming-orders/X.pdf. This ties the
    // row to the very object just uploaded.
    EXPECT_EQ(record["pdf_path"].toString(),
              "incoming-orders/" + upload.target.mid(upload.target.lastIndexOf('/') + 1));
    EXPECT_EQ(record["customer_name"].toString(), "  Ann Lee ");
    EXPECT_EQ(record["status"].toString(), "pending");
    EXPECT_EQ(record["lightblue_xml"].toString(), "<Client/>");
    const QJsonObject line = record["items"].toArray()[0].toObject();
    EXPECT_EQ(line["kind"].toString(), "digital");
    // The sample sets no line total; it is worked out as 12.5 × 3. These values are exact in
    // binary, so comparing doubles for equality holds.
    EXPECT_EQ(line["line_total"].toDouble(), 37.5);
    EXPECT_EQ(line["quantity"].toInt(), 3);
    EXPECT_EQ(record["totals"].toObject()["currency"].toString(), "GBP");

    // A refused upload is logged; the row still goes, without the path.
    ScriptedServer second;
    second.script({httpAnswer(409, R"({"error":"Duplicate"})"), httpAnswer(201)});
    // The capture has to exist before the order is sent, or the upload's message would be logged
    // without it.
    platform::LogCapture log;
    auto again = sendOrderToCRM(network, configFor(second.baseUrl()), token, crmSample(), QByteArray("%PDF"));
    ASSERT_TRUE(test::finish(again));
    EXPECT_TRUE(test::resultOf(again).has_value());
    EXPECT_TRUE(log.contains("Corvane: CRM PDF upload failed (continuing without it): HTTP 409: "));
    ASSERT_EQ(second.requests().size(), 2);
    // The key itself must be missing: contains() would also be true for a "pdf_path" of null.
    EXPECT_FALSE(bodyOf(second.requests()[1]).contains("pdf_path"));
}

TEST(CrmHandoff, theRowsRefusalIsTheOutcomeAndABadRecordIsNeverSent) {
    ScriptedServer server;
    QNetworkAccessManager network;
    // The body is longer than what the error quotes: of its 500 characters, the description below
    // keeps the first 200.
    server.script({httpAnswer(400, QByteArray(500, 'x'))});
    CrmOrder empty = crmSample();
    empty.lines.clear();
    // Without a PDF there is no upload, so the row is the only request and one scripted answer is
    // enough. An order without lines is still sent, with an empty list.
    auto sent = sendOrderToCRM(network, configFor(server.baseUrl()), "token", empty, std::nullopt);
    ASSERT_TRUE(test::finish(sent));
    const auto outcome = test::resultOf(sent);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().domain, "CRMUpload");
    EXPECT_EQ(outcome.error().code, 400);
    EXPECT_EQ(outcome.error().description, "HTTP 400: " + QString(200, 'x'));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(bodyOf(server.requests()[0])["items"].toArray().size(), 0);

    CrmOrder broken = crmSample();
    // JSON has no way to write NaN, so the record cannot be made.
    broken.priceAdjustment = std::numeric_limits<double>::quiet_NaN();
    auto refused = sendOrderToCRM(network, configFor(server.baseUrl()), "token", broken, std::nullopt);
    ASSERT_TRUE(test::finish(refused));
    EXPECT_FALSE(test::resultOf(refused));
    // The one request is still the empty order's from above; the broken order added none.
    EXPECT_EQ(server.requests().size(), 1);

    // No text of the CRM's database can hold a null character: the row would fail there with a bare error.
    CrmOrder pasted = crmSample();
    // The null is appended as a QChar, which QString counts as a character like any other, so it
    // stays in the text instead of ending it.
    pasted.lines[0].detail = QStringLiteral("IMG_0001") + QChar(0);
    auto withNull = sendOrderToCRM(network, configFor(server.baseUrl()), "token", pasted, std::nullopt);
    ASSERT_TRUE(test::finish(withNull));
    ASSERT_FALSE(test::resultOf(withNull));
    EXPECT_EQ(test::resultOf(withNull).error().description,
              "The order holds a null character, which the CRM cannot store. Remove it from the customer's details, "
              "the notes or the lines' texts and send the order again.");
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(CrmHandoff, anOrderAtEachBoundIsSentAndAStepBeyondIsRefusedBeforeAnythingIsSent) {
    QNetworkAccessManager network;
    for (const test::CrmBoundCase& bound : test::crmBoundCases()) {
        SCOPED_TRACE(bound.what);
        // A new server for each case starts the request count at zero, and its two answers are
        // both used by the order at the bound.
        ScriptedServer server;
        server.script({httpAnswer(200), httpAnswer(201)});
        const CrmOrder inside = test::crmBoundOrder(bound, false);
        auto sent = sendOrderToCRM(network, configFor(server.baseUrl()), "token", inside, QByteArray("%PDF-1.7"));
        ASSERT_TRUE(test::finish(sent));
        const auto taken = test::resultOf(sent);
        // The message is evaluated only when the expectation fails, so error() is not called on a
        // result that holds a success.
        EXPECT_TRUE(taken) << taken.error().description.toStdString();
        ASSERT_EQ(server.requests().size(), 2) << "the PDF and the row";

        const CrmOrder beyond = test::crmBoundOrder(bound, true);
        auto refused = sendOrderToCRM(network, configFor(server.baseUrl()), "token", beyond, QByteArray("%PDF-1.7"));
        ASSERT_TRUE(test::finish(refused));
        const auto outcome = test::resultOf(refused);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().domain, "CRMUpload");
        EXPECT_EQ(outcome.error().description.toStdString(), bound.sentence.toStdString());
        // The two requests are those of the order at the bound; a PDF sent ahead of the refusal
        // would make it three.
        EXPECT_EQ(server.requests().size(), 2) << "nothing more reached the server";
        EXPECT_EQ(checkOrderForCRM(beyond).error(), outcome.error()) << "the cart is told the same before its PDF";
    }

    // An amount JSON cannot carry is refused before the PDF leaves too.
    ScriptedServer server;
    CrmOrder broken = crmSample();
    broken.vat = std::numeric_limits<double>::quiet_NaN();
    // A PDF is passed this time, so the empty request list below shows that the record is checked
    // before the upload starts, not merely before the row is posted.
    auto refused = sendOrderToCRM(network, configFor(server.baseUrl()), "token", broken, QByteArray("%PDF-1.7"));
    ASSERT_TRUE(test::finish(refused));
    ASSERT_FALSE(test::resultOf(refused));
    EXPECT_TRUE(test::resultOf(refused).error().description.startsWith("The order could not be written as JSON"));
    EXPECT_TRUE(server.requests().empty());
}
