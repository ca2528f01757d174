/*
 * Puts two oversized layouts through the same round: each is serialised to JSON once, then a plain
 * parse of those bytes, the model's read of them and a full designer opening are timed. The parse
 * and the opening go through alternate together, and the read follows in a loop of its own. One
 * store and its preferences serve every opening.
 */
#include "OpeningBench.h"

#include "BenchLayouts.h"
#include "BenchStats.h"
#include "BenchStore.h"

#include "designer/LayoutDesignerView.h"
#include "model/CustomLayout.h"
#include "model/Json.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace corvane::bench {

namespace {

/// 100,000 photo boxes in a 400 × 250 grid on a 3:2 canvas.
CustomLayout hundredThousandBoxes() {
    // 100,000 boxes at 400 to a row make 250 rows, so the steps span the unit canvas; boxes
    // smaller than the step leave gaps. The last box starts at x 399/400 = 0.9975 and ends at
    // 0.9995, still on the canvas.
    return boxGrid(QStringLiteral("Hostile boxes"), 100'000, 400, {0, 0}, {1 / 400.0, 1 / 250.0},
                   {1 / 500.0, 1 / 300.0});
}

/// Two photo boxes and one text box whose wording prompt is 1 MB of words.
CustomLayout megabyteTextBox() {
    CustomLayout layout;
    layout.name = QStringLiteral("Hostile text");
    for (double x : {0.05, 0.55}) {
        LayoutCell cell;
        cell.x = x;
        cell.y = 0.05;
        cell.w = 0.4;
        cell.h = 0.4;
        layout.cells.push_back(cell);
    }
    LayoutText text;
    text.x = 0.1;
    text.y = 0.6;
    text.w = 0.8;
    text.h = 0.2;
    // Ten characters, the space included, times 100,000 give 1,000,000; the spaces leave places to
    // break lines.
    text.placeholder = QStringLiteral("Henderson ").repeated(100'000);
    layout.texts.push_back(text);
    return layout;
}

struct Input {
    const char* name;
    CustomLayout layout;
};

/// One opening as the studio sees it: the opener hands its copy of the layout to a new designer, which is
/// built, shown and painted once.
double openDesigner(const CustomLayout& layout, BenchStore& store) {
    QElapsedTimer timer;
    timer.start();
    designer::LayoutDesignerView view(layout, store.store.catalogue(), store.prefs);
    view.show();
    // Rendering into an image paints within the timed span, where show alone would leave painting
    // to the event loop. The view is destroyed after the clock is read, so its teardown isn't
    // counted.
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
    return millisecondsSince(timer);
}

}  // namespace

bool benchOpening(int passes) {
    QTemporaryDir dir;
    // Declared after the folder, so the store is destroyed before the folder is removed.
    BenchStore store(dir.path());
    const Input inputs[] = {{"100,000 photo boxes", hundredThousandBoxes()}, {"a 1 MB text box", megabyteTextBox()}};
    std::printf("Opening a layout in the designer (view built, shown and painted once), %d passes\n", passes);
    bool met = true;
    for (const Input& input : inputs) {
        const auto bytes = json::serialize(input.layout);
        if (!bytes) return false;
        Samples parse, read, open;
        const auto plainParse = [&] {
            QElapsedTimer timer;
            timer.start();
            // With exceptions off, malformed JSON comes back as a discarded value, reported as -1.
            const auto parsed = nlohmann::ordered_json::parse(bytes->cbegin(), bytes->cend(), nullptr, false);
            return parsed.is_discarded() ? -1.0 : millisecondsSince(timer);
        };
        const auto opening = [&] { return openDesigner(input.layout, store); };
        if (!alternate(passes, plainParse, opening, parse, open)) return false;
        for (int i = 0; i < passes; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!json::parse<CustomLayout>(*bytes)) return false;
            read.add(millisecondsSince(timer));
        }
        std::printf("  %s (%.1f MB of JSON):\n", input.name, double(bytes->size()) / 1e6);
        std::printf("    reference (plain JSON parse of the file): %s\n",
                    qPrintable(parse.describe(1, QStringLiteral("ms"))));
        std::printf("    the layout read from the file:           %s\n",
                    qPrintable(read.describe(1, QStringLiteral("ms"))));
        std::printf("    designer opened:                         %s\n",
                    qPrintable(open.describe(1, QStringLiteral("ms"))));
        // One missed goal keeps the verdict at NOT met, but the function still returns true.
        met = met && open.median() < 100;
    }
    std::printf("  goal: every opening under 100 ms: %s\n", met ? "met" : "NOT met");
    return true;
}

}  // namespace corvane::bench
