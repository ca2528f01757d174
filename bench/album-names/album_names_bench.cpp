// Time to name the photos of a 3,000-photo album (ProSelectImporter::nameFiles: every name through the one rule
// for names, taken names numbered), printed beside the hosted storage's own check of the same names
// (platform::isPlainObjectName, which every name the rule gives must pass): the floor of any rule that keeps
// names uploadable. Most names are a camera's; one in ten needs cleaning, one in twenty is too long, and one
// in fifty repeats another's cleaned name. Medians of alternating repetitions, in milliseconds.
#include "BenchStats.h"
#include "platform/ObjectName.h"
#include "store/proselect/ProSelectImporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <vector>

using namespace corvane;

namespace {

constexpr int kPhotos = 3000;
constexpr int kRepetitions = 15;

std::vector<store::ProSelectImporter::PSAImage> albumImages() {
    std::vector<store::ProSelectImporter::PSAImage> images;
    for (int i = 0; i < kPhotos; ++i) {
        QString name = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 10 == 1) name = QStringLiteral("Ann & Lee: %1/ceremony\u202e.jpg").arg(i);
        if (i % 20 == 3) name = QString::number(i) + QStringLiteral("\u65e5").repeated(100) + QStringLiteral(".jpg");
        if (i % 50 == 7) name = QStringLiteral("IMG_%1\u0001.jpg").arg(i - 1, 4, 10, QLatin1Char('0'));
        images.push_back(store::ProSelectImporter::PSAImage{.name = name});
    }
    return images;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto images = albumImages();
    int refused = 0;
    bench::Samples rule, check;
    const bool ok = bench::alternate(
        kRepetitions,
        [&] {
            auto named = images;
            QElapsedTimer timer;
            timer.start();
            store::ProSelectImporter::nameFiles(named);
            return double(timer.nsecsElapsed()) / 1e6;  // milliseconds
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            refused = 0;
            for (const auto& image : images)
                if (!platform::isPlainObjectName(image.name)) ++refused;
            return double(timer.nsecsElapsed()) / 1e6;  // milliseconds
        },
        rule, check);
    QTextStream out(stdout);
    if (!ok) {
        out << "a run failed\n";
        return 1;
    }
    out << "Naming " << kPhotos << " album photos, medians of " << kRepetitions << " runs:\n"
        << "  the one rule for names (nameFiles):   " << rule.describe(1, QStringLiteral("ms")) << "\n"
        << "  the storage's check (reference):      " << check.describe(1, QStringLiteral("ms")) << "  (" << refused
        << " names it refuses as they stand)\n"
        << "  ratio: " << QString::number(rule.median() / check.median(), 'f', 1) << "\n";
    return 0;
}
