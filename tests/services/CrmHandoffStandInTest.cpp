// The CRM hand-off against the stand-in, which holds orders to the hosted deployment's rules: the largest
// order the application sends is taken, with its PDF, an order naming a PDF its account did not add is
// refused, and the hand-off refuses an order a step beyond a bound exactly where the stand-in would.
#include "CrmBoundCases.h"
#include "StandInTest.h"
#include "core/Database.h"
#include "model/Json.h"
#include "services/CrmHandoff.h"
#include "services/CrmOrderBounds.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;

namespace {

class CrmHandoffStandInTest : public test::StandInTest {
protected:
    std::optional<BackendError> outcome(const QFuture<std::expected<void, BackendError>>& sent) {
        EXPECT_TRUE(test::finish(sent));
        const auto result = test::resultOf(sent);
        return result ? std::nullopt : std::optional(result.error());
    }

    /// The orders the stand-in stored, as stored, in the order they came; the server is stopped to read them.
    QList<QJsonObject> storedOrders() {
        m_server.reset();
        QList<QJsonObject> orders;
        auto db = backend::Database::open(standInData() + QStringLiteral("/backend.sqlite3"));
        EXPECT_TRUE(db);
        if (!db) return orders;
        auto rows =
            (*db)->query("SELECT body FROM rest_rows WHERE table_name = 'incoming_orders' ORDER BY created_at, rowid");
        while (rows->step()) orders.append(QJsonDocument::fromJson(rows->text(0).toUtf8()).object());
        return orders;
    }

    /// How many order PDFs the stand-in stored; the server is stopped to count them.
    std::int64_t storedPdfs() {
        m_server.reset();
        auto db = backend::Database::open(standInData() + QStringLiteral("/backend.sqlite3"));
        EXPECT_TRUE(db);
        if (!db) return -1;
        auto count = (*db)->query("SELECT count(*) FROM objects WHERE bucket = 'incoming-orders'");
        return count->step() ? count->integer(0) : -1;
    }

    QNetworkAccessManager m_network;
};

/// An order at every limit the application keeps to: the most any price, adjustment and quantity may be,
/// either way, and a name, address and notes as long as the deployment takes (letters with accents, two code
/// points each), with a Light Blue text of several MiB.
CrmOrder largestOrder() {
    CrmOrder order;
    order.customerName = QStringLiteral("e\u0301").repeated(500);
    order.customerEmail =
        QString(256, QLatin1Char('j')) + QLatin1Char('@') + QString(58, QLatin1Char('x')) + QStringLiteral(".test");
    order.notes = QStringLiteral("a\u0301").repeated(50000);
    for (const double price : {kMoneyLimit, -kMoneyLimit}) {
        CartItem line;
        line.title = QStringLiteral("Print 8x10");
        line.kind = price < 0 ? CartLineKind::custom : CartLineKind::product;
        line.price = price;
        line.quantity = kQuantityLimit;
        order.lines.push_back(line);
    }
    order.priceAdjustment = order.adjustment = -kMoneyLimit;
    order.currency = QStringLiteral("GBP");
    order.lightBlueXml = QStringLiteral("<Ordered_Item/>").repeated(6 * 1024 * 1024 / 15);
    return order;
}

/// Whether the stand-in's rules take `record` as the body that carries it.
bool standInTakes(const json::Value& record) {
    return crmOrdersWithinBounds(json::dumpText(record).value_or(QByteArray()));
}

}  // namespace

TEST_F(CrmHandoffStandInTest, theLargestOrderIsTakenWithItsPdfAndNoOrderNamesAnotherAccountsPdf) {
    const BackendConfig config = clientConfig();
    const QByteArray ann = account(QStringLiteral("ann@example.test")).second;
    const QByteArray bob = account(QStringLiteral("bob@example.test")).second;
    const auto annSent = outcome(sendOrderToCRM(m_network, config, ann, largestOrder(), QByteArray("%PDF-1.7")));
    ASSERT_FALSE(annSent) << annSent->description.toStdString();

    // Bob's order naming a PDF Ann added, or one nobody added, is refused as row security refuses it.
    const QString annPdf = QStringLiteral("C0FFEE00-0000-4000-8000-00000000000A.pdf");
    ASSERT_FALSE(outcome(uploadOrderPDF(m_network, config, ann, QByteArray("%PDF-1.7"), annPdf)));
    for (const QString& pdfPath : {QStringLiteral("incoming-orders/") + annPdf,
                                   QStringLiteral("incoming-orders/C0FFEE00-0000-4000-8000-00000000000B.pdf")}) {
        auto record = crmOrderRecord(CrmOrder{}, pdfPath);
        ASSERT_TRUE(record);
        const auto refused = outcome(postIncomingOrder(m_network, config, bob, *record));
        ASSERT_TRUE(refused) << pdfPath.toStdString();
        EXPECT_EQ(refused->code, 403);
    }
    ASSERT_FALSE(outcome(sendOrderToCRM(m_network, config, bob, CrmOrder{}, QByteArray("%PDF-1.7"))));

    const QList<QJsonObject> stored = storedOrders();
    ASSERT_EQ(stored.size(), 2);
    for (const QJsonObject& order : stored)
        EXPECT_TRUE(order.value(QStringLiteral("pdf_path")).toString().startsWith(QStringLiteral("incoming-orders/")));
    EXPECT_EQ(stored[0].value(QStringLiteral("customer_name")).toString(), largestOrder().customerName);
}

TEST_F(CrmHandoffStandInTest, anOrderAtEachBoundIsTakenAndOneAStepBeyondIsRefusedHereAsTheStandInRefusesIt) {
    const BackendConfig config = clientConfig();
    const QByteArray ann = account(QStringLiteral("ann@example.test")).second;
    std::int64_t taken = 0;
    for (const test::CrmBoundCase& bound : test::crmBoundCases()) {
        SCOPED_TRACE(bound.what);
        const CrmOrder inside = test::crmBoundOrder(bound, false);
        const CrmOrder beyond = test::crmBoundOrder(bound, true);
        auto record = crmOrderRecord(beyond, std::nullopt);
        ASSERT_TRUE(record);
        // The stand-in's own rules on the rows as it reads them, also for those larger than one of its requests.
        EXPECT_TRUE(standInTakes(*crmOrderRecord(inside, std::nullopt)));
        EXPECT_FALSE(standInTakes(*record));
        if (!bound.fitsStandIn) continue;

        const auto sent = outcome(sendOrderToCRM(m_network, config, ann, inside, QByteArray("%PDF-1.7")));
        EXPECT_FALSE(sent) << sent->description.toStdString();
        taken += !sent;
        const auto refused = outcome(sendOrderToCRM(m_network, config, ann, beyond, QByteArray("%PDF-1.7")));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->description.toStdString(), bound.sentence.toStdString());
        // The same row sent past the check: the stand-in refuses it, as row security does.
        const auto atTheStandIn = outcome(postIncomingOrder(m_network, config, ann, *record));
        ASSERT_TRUE(atTheStandIn);
        EXPECT_EQ(atTheStandIn->code, 403);
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(storedOrders().size(), taken);
    EXPECT_EQ(storedPdfs(), taken) << "no PDF of a refused order";
}

TEST_F(CrmHandoffStandInTest, anOrderIsTakenOnlyAsPending) {
    const BackendConfig config = clientConfig();
    const QByteArray ann = account(QStringLiteral("ann@example.test")).second;
    auto record = crmOrderRecord(CrmOrder{}, std::nullopt);
    ASSERT_TRUE(record);
    for (const char* status : {"paid", "imported", "Pending"}) {
        (*record)["status"] = status;
        const auto refused = outcome(postIncomingOrder(m_network, config, ann, *record));
        ASSERT_TRUE(refused) << status;
        EXPECT_EQ(refused->code, 403) << status;
    }
    (*record)["status"] = nullptr;
    EXPECT_TRUE(outcome(postIncomingOrder(m_network, config, ann, *record)));
    // Left out, the status is "pending".
    record->erase("status");
    EXPECT_FALSE(outcome(postIncomingOrder(m_network, config, ann, *record)));
    EXPECT_EQ(storedOrders().size(), 1);
}
