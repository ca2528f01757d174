// The segmented control's arrangement: a wrapping control lays its segments out as a grid of equal cells in as
// few rows as show every text whole, the same whichever segment is selected, and says when a width is too
// narrow for even that; held to a number of rows, it shortens the texts instead and gives a shortened one whole
// as its tooltip; a control in one row says when its equal shares cut a text.
#include "ui/Theme.h"
#include "ui/account/AccountControls.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

const QStringList kProducts{QStringLiteral("Framed"),   QStringLiteral("Print"), QStringLiteral("Canvas"),
                            QStringLiteral("Wall Art"), QStringLiteral("Album"), QStringLiteral("Print box"),
                            QStringLiteral("Digital")};

/// The rows the segments stand in, by their tops.
int rowsOf(const ui::SegmentedControl& control) {
    QList<qreal> tops;
    for (int i = 0; i < control.segments().size(); ++i)
        if (!tops.contains(control.segmentRect(i).top())) tops << control.segmentRect(i).top();
    return int(tops.size());
}

TEST(SegmentedControl, wrapsIntoAGridOfEqualCellsThatTheSelectionNeverChanges) {
    ui::applyTheme(*qApp);
    ui::SegmentedControl control(kProducts);
    control.setWrapping(true);
    const int oneRow = control.sizeHint().width();
    struct Row {
        const char* name;
        int width;
        int rows;
        bool whole;
        int mostRows = 0;
    };
    // The widest name decides the cells: 7 of them in one row, 4 + 3, 3 + 3 + 1, 2 + 2 + 2 + 1, one a row.
    const int widest = control.minimumSizeHint().width();
    const std::vector<Row> rows{
        {"one row", oneRow, 1, true},
        {"two rows", widest * 4 + 4, 2, true},
        {"three rows", widest * 3 + 4, 3, true},
        {"four rows", widest * 2 + 4, 4, true},
        {"one a row", widest, 7, true},
        {"too narrow even for one a row", widest - 20, 7, false},
        {"at most four rows where one a row fits", widest * 2 + 4, 4, true, 4},
        {"at most four rows where four are too few", widest, 4, false, 4},
        {"at most two rows where they fit", widest * 4 + 4, 2, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        control.setMostRows(row.mostRows);
        control.resize(row.width, control.heightForWidth(row.width));
        std::vector<QRectF> first;
        for (int selected = 0; selected < kProducts.size(); ++selected) {
            control.setCurrentIndex(selected);
            std::vector<QRectF> cells;
            for (int i = 0; i < kProducts.size(); ++i) cells.push_back(control.segmentRect(i));
            if (first.empty()) first = cells;
            EXPECT_EQ(cells, first) << "with segment " << selected << " selected";
        }
        EXPECT_EQ(rowsOf(control), row.rows);
        for (const QRectF& cell : first) EXPECT_DOUBLE_EQ(cell.width(), first.front().width()) << "equal cells";
        EXPECT_EQ(control.showsWholeTexts(), row.whole);
    }
}

TEST(SegmentedControl, aTextShortenedToKeepItsRowsIsItsSegmentsTooltip) {
    ui::applyTheme(*qApp);
    const QString longest = QStringLiteral("Fine art giclée prints on cotton rag");
    QStringList names = kProducts;
    names[1] = longest;
    ui::SegmentedControl control(names);
    control.setSymbols(QStringList(names.size(), QStringLiteral("photo")));
    control.setWrapping(true);
    control.setMostRows(4);
    control.resize(200, control.heightForWidth(200));
    control.show();
    const auto tooltipAt = [&](int segment) {
        const QPoint at = control.segmentRect(segment).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, control.mapToGlobal(at));
        QApplication::sendEvent(&control, &help);
        return QToolTip::text().toStdString();
    };
    EXPECT_EQ(rowsOf(control), 4);
    EXPECT_EQ(tooltipAt(0), "") << "a name shown whole has no tooltip of its own";
    EXPECT_EQ(tooltipAt(1), longest.toStdString());
    QToolTip::hideText();
}

TEST(SegmentedControl, inOneRowSaysWhenItsSharesCutAText) {
    ui::applyTheme(*qApp);
    ui::SegmentedControl control({QStringLiteral("No mount"), QStringLiteral("Single"), QStringLiteral("Double")});
    control.resize(control.sizeHint().width(), control.sizeHint().height());
    EXPECT_TRUE(control.showsWholeTexts());
    control.resize(control.sizeHint().width() / 3, control.sizeHint().height());
    EXPECT_FALSE(control.showsWholeTexts());
}

}  // namespace
}  // namespace corvane::test
