// A text painted from stored data is measured only as far as its line can show, and shows the same as when it was
// measured whole: elided at each end or in the middle, or clipped, whatever characters stand at the cut.
#include "platform/ShownText.h"

#include <QFont>

#include <gtest/gtest.h>

namespace corvane::platform {
namespace {

TEST(ShownText, ElidingThePartShownShowsWhatElidingTheWholeTextShows) {
    const QString smile = QStringLiteral("\U0001F600");
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"a short name", QStringLiteral("The Millers")},
        {"a long name", QStringLiteral("Ann ").repeated(2'000) + QStringLiteral("Miller")},
        {"narrow letters", QString(6'000, QLatin1Char('i'))},
        {"pairs of code units at every cut", smile.repeated(3'000)},
        {"one pair of code units after the units kept", QString(255, QLatin1Char('.')) + smile.repeated(2'000)},
    };
    const QFontMetricsF metrics(QFont(QStringLiteral("Inter"), 11));
    for (const auto& [name, text] : texts)
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideLeft, Qt::ElideMiddle})
            for (const qreal width : {0.0, 1.0, 120.0, 220.0}) {
                SCOPED_TRACE(std::string(name) + ", mode " + std::to_string(int(mode)) + ", " + std::to_string(width));
                const QString part = shownPart(text, width, mode);
                EXPECT_LE(part.size(), qsizetype(2 * (2 * width + 16) + 1));
                EXPECT_EQ(elidedText(metrics, text, mode, width), metrics.elidedText(text, mode, width));
            }
    // A line that clips keeps the start of the text, whole characters only.
    EXPECT_EQ(shownPart(QString(100, QLatin1Char('a')), 20, Qt::ElideNone), QString(56, QLatin1Char('a')));
    EXPECT_EQ(shownPart(QString(55, QLatin1Char('a')) + smile.repeated(4), 20, Qt::ElideNone),
              QString(55, QLatin1Char('a')));
    EXPECT_EQ(lineShown(QStringLiteral("Oak")), QStringLiteral("Oak"));
}

}  // namespace
}  // namespace corvane::platform
