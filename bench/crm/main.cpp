// Times the check of an order against the CRM's bounds, which the hand-off runs on the main thread before it
// sends anything (and the cart once more at the click), beside the reference of the same run on the same
// order: building and writing the order's row as JSON, which the hand-off does anyway to send it. Orders of
// 1,000, 3,000 and 10,000 lines with their Light Blue XML (some 12,000 such lines fill the 8 Mi characters it
// may have); processor time of this thread, medians.
//
//   bench_crm_check [--reps R]
//
// Goal: the check within 2x the row's own writing at every size, so that its cost stays linear in the lines.

#include "BenchStats.h"
#include "make/documents/LightBlueXml.h"
#include "model/Json.h"
#include "services/CrmHandoff.h"
#include "store/cart/OrderTotals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {

using namespace corvane;

QTextStream out(stdout);

services::CrmOrder orderOf(int count) {
    CustomerOrder order;
    order.customerName = QStringLiteral("Ann Lee");
    order.customerEmail = QStringLiteral("ann@example.test");
    order.orderNotes = QStringLiteral("Collect on Saturday.");
    for (int i = 0; i < count; ++i) {
        CartItem line;
        line.title = i % 4 ? QStringLiteral("Framed print 16x20 no. %1").arg(i) : QStringLiteral("Digital file");
        line.subtitle = QStringLiteral("Black oak, white mount");
        line.detail = QStringLiteral("IMG_%1").arg(1000 + i);
        line.price = 20.5 + i % 90;
        line.quantity = 1 + i % 3;
        order.cart.push_back(line);
    }
    const AppSettings settings;
    const store::OrderTotals totals = store::totalsOf(order, settings);
    return {
        .customerName = order.customerName,
        .customerEmail = order.customerEmail,
        .lines = order.cart,
        .notes = order.orderNotes,
        .items = totals.items,
        .net = totals.net,
        .vat = totals.vat,
        .gross = totals.gross,
        .currency = QStringLiteral("GBP"),
        .lightBlueXml = make::MakeRunner::writeLightBlueXML(order.cart, settings, order.customerName,
                                                            order.customerEmail, order.orderNotes, totals.gross, 0, {},
                                                            QDateTime(QDate(2027, 3, 3), QTime(10, 0))),
    };
}

/// Milliseconds of this thread's processor time `work` took; negative when it failed.
double timed(const std::function<bool()>& work) {
    const double start = bench::threadCpuMs();
    const bool ok = work();
    return ok ? bench::threadCpuMs() - start : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("reps"), QStringLiteral("Repetitions."), QStringLiteral("R"), QStringLiteral("7")});
    parser.process(app);
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());
    for (const int count : {1'000, 3'000, 10'000}) {
        const services::CrmOrder order = orderOf(count);
        bench::Samples check, row;
        const bool ok = bench::alternate(
            reps, [&] { return timed([&] { return services::checkOrderForCRM(order).has_value(); }); },
            [&] {
                return timed([&] {
                    const auto record = services::crmOrderRecord(order, std::nullopt);
                    return record && json::dumpText(*record).has_value();
                });
            },
            check, row);
        if (!ok) {
            out << "a run failed at " << count << " lines\n";
            return 1;
        }
        out << count << " lines (Light Blue XML of " << order.lightBlueXml.size() / 1024 << " KiB): check "
            << check.describe(1, QStringLiteral("ms")) << ", the row written " << row.describe(1, QStringLiteral("ms"))
            << ", ratio " << QString::number(check.median() / row.median(), 'f', 2) << "\n";
        out.flush();
    }
    return 0;
}
