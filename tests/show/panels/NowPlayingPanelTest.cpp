// The now-playing panel following a controller's published state: the title, the time label once a second,
// and one picture per photo that comes up.
#include "show/panels/NowPlayingPanel.h"

#include "support/EventWaits.h"

#include <QLabel>
#include <QObject>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;

namespace {

/// Publishes the slideshow controller's values with one change signal each, as the controller does.
class FakeShow : public QObject {
    Q_OBJECT
public:
    // These getters return the stored values as they are. The methods below store a value first
    // and emit after, so a listener that reads back from inside a signal handler sees the new one.
    std::optional<QDateTime> startedAt() const { return m_startedAt; }
    std::optional<QDateTime> endsAt() const { return m_endsAt; }
    bool inIntro() const { return m_inIntro; }
    const std::vector<ImageItem>& runningItems() const { return m_items; }
    int currentIndex() const { return m_index; }

    // The panel gets four separate signals and can read a half-finished start in between: after
    // the first one there are photos but no intro flag yet, which on its own means photo 1. The
    // index is left as it was.
    void start(std::vector<ImageItem> items, QDateTime at, std::optional<QDateTime> endsAt) {
        m_items = std::move(items);
        Q_EMIT runningItemsChanged();
        m_inIntro = true;
        Q_EMIT inIntroChanged();
        m_startedAt = at;
        Q_EMIT startedAtChanged();
        m_endsAt = endsAt;
        Q_EMIT endsAtChanged();
    }
    void endIntro() {
        m_inIntro = false;
        Q_EMIT inIntroChanged();
    }
    void show(int index) {
        // Emits even when the index stays the same, which lets the test check that a repeated
        // signal does not make a second picture.
        m_index = index;
        Q_EMIT currentIndexChanged();
    }

Q_SIGNALS:
    void startedAtChanged();
    void endsAtChanged();
    void inIntroChanged();
    void runningItemsChanged();
    void currentIndexChanged();

private:
    std::optional<QDateTime> m_startedAt;
    std::optional<QDateTime> m_endsAt;
    bool m_inIntro = false;
    std::vector<ImageItem> m_items;
    int m_index = 0;
};

// The path carries the index, so the recorded paths tell which photo a picture was made for.
std::vector<ImageItem> photos(int count) {
    std::vector<ImageItem> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items[std::size_t(i)].thumbnailPath = QStringLiteral("/thumbs/%1.jpg").arg(i);
    return items;
}

}  // namespace

TEST(NowPlayingPanelTest, followsTheShowAndMakesOnePicturePerPhoto) {
    // Records the calls to the picture maker over the whole test, including those during start().
    QStringList made;
    NowPlayingPanel panel([&](const ImageItem& photo, QWidget* parent) {
        made << photo.thumbnailPath;
        return new QLabel(photo.thumbnailPath, parent);
    });
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    QDateTime now = start;
    // The lambda reads `now` by reference, so assigning to the variable moves the panel's clock.
    panel.setWallClock([&] { return now; });
    panel.resize(640, 480);
    panel.show();

    FakeShow show;
    panel.follow(show);
    EXPECT_EQ(panel.titleText(), "Slideshow");
    EXPECT_EQ(panel.timeText(), "") << "no time label before the start";

    show.start(photos(3), start, start.addSecs(75));
    EXPECT_EQ(panel.titleText(), "Welcome sequence");
    EXPECT_EQ(panel.picture(), nullptr) << "the intro shows its stars, not a photo";
    EXPECT_EQ(panel.timeText(), "1:15 left");

    show.endIntro();
    EXPECT_EQ(panel.titleText(), "Photo 1 of 3");
    ASSERT_NE(panel.picture(), nullptr);
    // Index 0 is already up since the intro ended, so this must add nothing to `made`.
    show.show(0);
    show.show(2);
    EXPECT_EQ(panel.titleText(), "Photo 3 of 3");
    EXPECT_EQ(made, QStringList({"/thumbs/0.jpg", "/thumbs/2.jpg"})) << "a picture only for a new photo";

    // With three photos the last index is 2. The title stays at the last photo while the picture
    // goes away.
    show.show(3);
    EXPECT_EQ(panel.titleText(), "Photo 3 of 3");
    EXPECT_EQ(panel.picture(), nullptr) << "an index past the end shows an empty preview";

    // The label redraws at the next whole second of the show.
    now = start.addMSecs(4'500);
    // Assigning `now` notifies nobody, so the wait runs the event loop until the panel reads its
    // clock again. 4.5 s counts as 4 whole seconds: 75 - 4 = 71 s, which reads 1:11.
    ASSERT_TRUE(corvane::test::waitUntil([&] { return panel.timeText() == "1:11 left"; }))
        << panel.timeText().toStdString();
}
#include "NowPlayingPanelTest.moc"
