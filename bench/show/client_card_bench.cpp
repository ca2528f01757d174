// The Show screen's client card painted with a nickname of each length (the longest a record holds, 100,000
// characters, by default), beside the same card with a short nickname (the floor of any paint) and beside Qt eliding
// the whole nickname to the card's width once (what each paint of the card did before it measured only the part it
// shows). Medians of `--reps` runs of the main thread's processor time, the contender going first alternating.
//
//   bench-client-card [--length N] [--reps R]
//
// Runs on the offscreen platform unless another is chosen.
#include "BenchStats.h"
#include "BenchStore.h"
#include "show/panels/ClientCard.h"
#include "ui/Tokens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontMetrics>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane;

namespace {

/// The main thread's processor seconds `work` took.
double cpuSeconds(const std::function<void()>& work) {
    const double start = bench::threadCpuMs();
    work();
    return (bench::threadCpuMs() - start) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("length"), QStringLiteral("characters of the nickname"), QStringLiteral("N"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("repetitions"), QStringLiteral("R"), QStringLiteral("5")});
    parser.process(app);
    const qsizetype length = parser.value(QStringLiteral("length")).toLongLong();
    const int reps = parser.value(QStringLiteral("reps")).toInt();

    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::OrderBook& orders = own.store.orderBook();
    show::ClientCard card(orders, own.store);
    card.resize(240, 40);
    const QString nickname(length, QLatin1Char('a'));
    const auto paintWith = [&](const QString& name) {
        orders.setCustomerNickname(name);
        return cpuSeconds([&] { (void)card.grab(); });
    };
    bench::Samples longName, shortName, qtElide;
    bench::alternate(
        reps, [&] { return paintWith(nickname); }, [&] { return paintWith(QStringLiteral("The Millers")); }, longName,
        shortName);
    const QFontMetrics metrics(ui::textFont(ui::TextStyle::Caption2));
    for (int i = 0; i < reps; ++i)
        qtElide.add(cpuSeconds([&] { (void)metrics.elidedText(nickname, Qt::ElideRight, 200); }));
    std::printf("client card, nickname of %lld characters\n", static_cast<long long>(length));
    std::printf("  paint, this nickname:             %s\n", qPrintable(longName.describe(4, QStringLiteral(" s"))));
    std::printf("  paint, a short nickname:          %s\n", qPrintable(shortName.describe(4, QStringLiteral(" s"))));
    std::printf("  Qt eliding the whole nickname:    %s\n", qPrintable(qtElide.describe(4, QStringLiteral(" s"))));
    return 0;
}
