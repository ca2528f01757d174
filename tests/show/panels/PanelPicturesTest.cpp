// The painted pieces of the panels against reference pictures: the now-playing panel during the intro (the
// rounded black preview with its stars, shadow and outline, the title and the time left) and the client card.
#include "PanelsFixture.h"

#include "GoldenImage.h"
#include "show/panels/ClientCard.h"
#include "show/panels/NowPlayingPanel.h"
#include "store/ContentStore.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;
using test::matchesGolden;

namespace {

class PanelPicturesTest : public test::PanelsTest {};

// DrawChildren without DrawWindowBackground leaves the widget's own window background out, so the
// reference holds what the panel and its children paint and not the backdrop of the platform's
// style.
void renderWidget(QWidget& widget, QPainter& painter) {
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

}  // namespace

TEST_F(PanelPicturesTest, nowPlayingDuringTheIntro) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // No picture maker is given, as the intro shows stars in place of a photo.
    NowPlayingPanel panel({});
    // A clock standing still at the start keeps the time label the same in each run: 157 s left
    // reads 2:37.
    panel.setWallClock([&] { return start; });
    panel.setState({start, start.addSecs(157), true, std::vector<ImageItem>(3), 0});
    panel.resize(420, 320);
    panel.show();
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("show-now-playing-intro"), panel.size(), [&](QPainter& p) { renderWidget(panel, p); },
        test::withText));
}

TEST_F(PanelPicturesTest, clientCard) {
    store->orderBook().setActiveCustomerName(QStringLiteral("Anna Smith"));
    store->orderBook().setActiveCustomerEmail(QStringLiteral("anna@example.com"));
    store->orderBook().setCustomerNickname(QStringLiteral("The Smiths"));
    // The card is built after the order book is filled, and its size hint is taken after that, so
    // the picture's size follows these texts.
    ClientCard named(store->orderBook(), store->document());
    named.resize(named.sizeHint());
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("show-client-card"), named.size(), [&](QPainter& p) { renderWidget(named, p); },
        test::withText));

    // Clearing all three fields gives the card for no client. It is a second card with its own
    // size hint, compared with its own reference.
    store->orderBook().setActiveCustomerName({});
    store->orderBook().setActiveCustomerEmail({});
    store->orderBook().setCustomerNickname({});
    ClientCard empty(store->orderBook(), store->document());
    empty.resize(empty.sizeHint());
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("show-client-card-empty"), empty.size(), [&](QPainter& p) { renderWidget(empty, p); },
        test::withText));
}
