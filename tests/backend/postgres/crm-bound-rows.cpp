// Prints, as cases of the hosted deployment's test (harness.sql), the order rows the application's CRM
// hand-off writes at each bound of an order and a step beyond it, byte for byte as it sends them: the row at
// the bound is stored, the one beyond refused, as the hand-off decides before it sends anything. A row the
// hand-off decides otherwise than it should is not printed; the program says so and fails.
#include "services/CrmBoundCases.h"
#include "model/Json.h"
#include "services/CrmHandoff.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace corvane;

/// The case that sends `order` as account B (the cases before these remove A), expecting `expect`; empty when
/// it cannot be written.
QByteArray sqlCase(const services::CrmOrder& order, const char* expect, const QByteArray& what) {
    const auto record = services::crmOrderRecord(order, std::nullopt);
    if (!record) return {};
    const auto body = json::dumpText(*record);
    if (!body || body->contains("$row$")) return {};
    return "('B', 'insert', 'incoming_orders', $row$" + *body + "$row$, null, null, '" + expect + "', $row$" + what +
           "$row$)";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QByteArrayList rows;
    for (const test::CrmBoundCase& bound : test::crmBoundCases()) {
        const services::CrmOrder inside = test::crmBoundOrder(bound, false);
        const services::CrmOrder beyond = test::crmBoundOrder(bound, true);
        if (!services::checkOrderForCRM(inside) || services::checkOrderForCRM(beyond)) {
            std::fprintf(stderr, "the hand-off does not take %s at its bound and refuse it a step beyond\n",
                         bound.what);
            return 1;
        }
        const QByteArray what = "the application's order with " + QByteArray(bound.what);
        rows.append(sqlCase(inside, "rows 1", what + " at its bound is stored"));
        rows.append(sqlCase(beyond, "denied", what + " a step beyond it is refused"));
        if (rows.contains(QByteArray())) {
            std::fprintf(stderr, "the order with %s cannot be written as a case\n", bound.what);
            return 1;
        }
    }
    std::fputs("insert into t.cases (caller, verb, target, body, filter, on_conflict, expect, what) values\n", stdout);
    std::fputs(rows.join(",\n").constData(), stdout);
    std::fputs(";\n", stdout);
    return std::ferror(stdout) ? 1 : 0;
}
