// The comparison state: what each operation leaves and which properties it announces (every assignment,
// also of an equal value, except where an operation skips it), the zoom ladder with its tolerance, and
// the anchor moves of the highlight.
#include "choose/CompareSession.h"
#include "model/IdHash.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

using choose::CompareSession;

// New random ids on each run: the cases may compare them for identity but must not depend on how
// they sort. At namespace scope, the lambdas in the table can use them without a capture.
const QUuid A = QUuid::createUuid(), B = QUuid::createUuid(), C = QUuid::createUuid(), D = QUuid::createUuid(),
            E = QUuid::createUuid();

/// Records the announced properties in order ("ids zoom pan").
class Recorder {
public:
    // The lambdas hold this recorder's address and the connections have no context object, so they
    // last as long as the session: it must not announce anything once the recorder is gone. The
    // table test declares the recorder after the session, so the recorder is destroyed first.
    explicit Recorder(CompareSession& s) {
        QObject::connect(&s, &CompareSession::idsChanged, [this] { m_seen << QStringLiteral("ids"); });
        QObject::connect(&s, &CompareSession::highlightedChanged, [this] { m_seen << QStringLiteral("highlighted"); });
        QObject::connect(&s, &CompareSession::highlightAnchorChanged, [this] { m_seen << QStringLiteral("anchor"); });
        QObject::connect(&s, &CompareSession::zoomChanged, [this] { m_seen << QStringLiteral("zoom"); });
        QObject::connect(&s, &CompareSession::panChanged, [this] { m_seen << QStringLiteral("pan"); });
    }
    // Empties the list while joining it, so a second call would report just what came since the
    // first. With nothing announced the result is empty and equals the "" in the table.
    QString take() { return std::exchange(m_seen, {}).join(QLatin1Char(' ')); }

private:
    QStringList m_seen;
};

struct Start {
    std::vector<QUuid> ids;
    double zoom = 1.0;
    QPointF pan;
};

// One row: the state before, the operation, and what is expected afterwards. The announced words
// stand in signal order with single spaces between them, so a signal sent twice or in another
// order fails just as a missing one does.
struct OperationCase {
    const char* name;
    Start start;
    std::function<void(CompareSession&)> op;
    std::vector<QUuid> ids;
    double zoom;
    QPointF pan;
    const char* announced;
};

TEST(CompareSessionTest, OperationsLeaveTheirStateAndAnnounceIt) {
    // The zoom rows fix the ladder's tolerance: 1.2 goes up to 1.5, but 2.995 counts as already at
    // 3 and goes on to 4. A zoom beyond the ladder comes back onto it, 5 to 4. Zooming out clears
    // the pan when it ends at 1, not on the higher rungs.
    const std::vector<OperationCase> cases{
        {"setIDs same list keeps zoom and pan",
         {{A, B}, 2.0, {0.1, 0.2}},
         [](auto& s) {
             s.setIDs({A, B});
         },
         {A, B},
         2.0,
         {0.1, 0.2},
         "ids"},
        {"setIDs new order resets both",
         {{A, B}, 2.0, {0.1, 0.2}},
         [](auto& s) {
             // The same photos in another order count as another list, so zoom 2.0 and pan (0.1,
             // 0.2) are both given up.
             s.setIDs({B, A});
         },
         {B, A},
         1.0,
         {},
         "ids zoom pan"},
        {"setIDs new list at rest skips the resets",
         {{A}, 1.0, {}},
         [](auto& s) { s.setIDs({B}); },
         {B},
         1.0,
         {},
         "ids"},
        {"toggle absent appends", {{A}, 3.0, {}}, [](auto& s) { s.toggle(B); }, {A, B}, 1.0, {}, "ids zoom"},
        {"toggle present removes the first",
         {{A, B, A}, 1.0, {}},
         [](auto& s) { s.toggle(A); },
         {B, A},
         1.0,
         {},
         "ids"},
        {"add present does nothing", {{A, B}, 2.0, {}}, [](auto& s) { s.add(A); }, {A, B}, 2.0, {}, ""},
        {"add absent appends", {{A}, 1.0, {}}, [](auto& s) { s.add(C); }, {A, C}, 1.0, {}, "ids"},
        {"remove absent reassigns the list",
         {{A, B}, 2.0, {}},
         [](auto& s) { s.remove(C); },
         {A, B},
         2.0,
         {},
         "ids highlighted"},
        {"remove every occurrence",
         {{A, B, A}, 2.0, {}},
         [](auto& s) { s.remove(A); },
         {B},
         1.0,
         {},
         "ids zoom highlighted"},
        {"clear with photos",
         {{A, B, C}, 3.0, {0.3, 0}},
         [](auto& s) { s.clear(); },
         {},
         1.0,
         {},
         "ids zoom pan highlighted anchor"},
        {"clear when empty keeps the zoom",
         {{}, 3.0, {}},
         [](auto& s) { s.clear(); },
         {},
         3.0,
         {},
         "ids highlighted anchor"},
        {"reset at rest announces nothing", {{A}, 1.0, {}}, [](auto& s) { s.resetZoomAndPan(); }, {A}, 1.0, {}, ""},
        {"zoom in from 1", {{A}, 1.0, {}}, [](auto& s) { s.zoomIn(); }, {A}, 1.5, {}, "zoom"},
        {"zoom in from 1.2", {{A}, 1.2, {}}, [](auto& s) { s.zoomIn(); }, {A}, 1.5, {}, "zoom"},
        {"zoom in from 2.995 skips 3", {{A}, 2.995, {}}, [](auto& s) { s.zoomIn(); }, {A}, 4.0, {}, "zoom"},
        {"zoom in at 4 stays and announces",
         {{A}, 4.0, {0.2, 0.1}},
         [](auto& s) { s.zoomIn(); },
         {A},
         4.0,
         {0.2, 0.1},
         "zoom"},
        {"zoom in keeps the pan", {{A}, 3.0, {0.2, 0.1}}, [](auto& s) { s.zoomIn(); }, {A}, 4.0, {0.2, 0.1}, "zoom"},
        {"zoom out from 4", {{A}, 4.0, {0.2, 0}}, [](auto& s) { s.zoomOut(); }, {A}, 3.0, {0.2, 0}, "zoom"},
        {"zoom out from 2.5", {{A}, 2.5, {}}, [](auto& s) { s.zoomOut(); }, {A}, 2.0, {}, "zoom"},
        {"zoom out from 1.5 resets the pan",
         {{A}, 1.5, {0.2, 0}},
         [](auto& s) { s.zoomOut(); },
         {A},
         1.0,
         {},
         "zoom pan"},
        {"zoom out at 1 resets the pan again", {{A}, 1.0, {}}, [](auto& s) { s.zoomOut(); }, {A}, 1.0, {}, "zoom pan"},
        {"zoom out from 5 keeps the pan",
         {{A}, 5.0, {0.2, 0}},
         [](auto& s) { s.zoomOut(); },
         {A},
         4.0,
         {0.2, 0},
         "zoom"},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompareSession session;
        // The list goes in first, because a changed list resets zoom and pan: set the other way
        // round, a row starting at zoom 2.0 would begin at 1.0.
        session.setIDs(c.start.ids);
        session.setZoom(c.start.zoom);
        session.setPan(c.start.pan);
        // Connected after the start state is in place, so that the three assignments above do not
        // appear among the announced words.
        Recorder recorder(session);
        c.op(session);
        EXPECT_EQ(session.ids(), c.ids);
        EXPECT_DOUBLE_EQ(session.zoom(), c.zoom);
        EXPECT_EQ(session.pan(), c.pan);
        EXPECT_EQ(recorder.take(), QString::fromLatin1(c.announced));
    }
}

TEST(CompareSessionTest, ZoomWalksTheLadderBothWays) {
    CompareSession session;
    std::vector<double> seen;
    // Five steps for four rungs above 1: the fifth pushes against the end and must stay at 4.0.
    // The way down does the same at 1.0.
    for (int i = 0; i < 5; ++i) {
        session.zoomIn();
        seen.push_back(session.zoom());
    }
    for (int i = 0; i < 5; ++i) {
        session.zoomOut();
        seen.push_back(session.zoom());
    }
    EXPECT_EQ(seen, (std::vector<double>{1.5, 2.0, 3.0, 4.0, 4.0, 3.0, 2.0, 1.5, 1.0, 1.0}));
}

TEST(CompareSessionTest, HighlightAndItsAnchor) {
    CompareSession s;
    s.setIDs({A, B, C, D, E});
    // Extending from an anchor at position 4 back to position 1 keeps the anchor where it was.
    s.highlightOnly(E);
    // In the order A to E this covers positions 1 to 4, both ends included, and leaves A out.
    s.extendHighlight(B, s.ids());
    EXPECT_EQ(s.highlighted(), (IdSet{B, C, D, E}));
    EXPECT_EQ(s.highlightAnchor(), E);
    // Toggling the anchor off moves the anchor to a remaining highlighted photo.
    s.highlightOnly(A);
    // Switching a photo on makes it the anchor. Switching B off again leaves A as the sole
    // candidate, so the expected anchor does not depend on the order in which the set is walked.
    s.toggleHighlight(B);
    EXPECT_EQ(s.highlightAnchor(), B);
    s.toggleHighlight(B);
    EXPECT_EQ(s.highlighted(), IdSet{A});
    EXPECT_EQ(s.highlightAnchor(), A);
    s.toggleHighlight(A);
    EXPECT_TRUE(s.highlighted().isEmpty());
    EXPECT_EQ(s.highlightAnchor(), std::nullopt);
    // Without an anchor, or with an end outside the order, extending highlights the photo alone.
    s.extendHighlight(C, s.ids());
    EXPECT_EQ(s.highlighted(), IdSet{C});
    EXPECT_EQ(s.highlightAnchor(), C);
    // The anchor is C, which this order lacks, so there is no range to span.
    s.extendHighlight(D, {A, D});
    EXPECT_EQ(s.highlighted(), IdSet{D});
    // Changing the list leaves the highlight alone; removing a photo takes it out and moves the anchor.
    s.highlightOnly(A);
    s.toggleHighlight(B);
    s.setIDs({B, C});
    EXPECT_EQ(s.highlighted(), (IdSet{A, B}));
    // A is no longer compared but still highlighted, and that is enough for it to become the
    // anchor.
    s.remove(B);
    EXPECT_EQ(s.highlighted(), IdSet{A});
    EXPECT_EQ(s.highlightAnchor(), A);
}

TEST(CompareSessionTest, ActionTargetsAreTheHighlightedComparedPhotosInComparisonOrder) {
    CompareSession s;
    s.setIDs({A, B, C, D});
    EXPECT_EQ(s.actionTargetIDs(), (std::vector<QUuid>{A, B, C, D}));
    // Highlighted in the order D, B, while the result must follow the comparison: B, D.
    s.highlightOnly(D);
    s.toggleHighlight(B);
    EXPECT_EQ(s.actionTargetIDs(), (std::vector<QUuid>{B, D}));
    // A highlighted photo that is no longer compared is no target, even when it leaves none.
    s.setIDs({A, C});
    // B and D are still highlighted, so the rule that no highlight means every compared photo does
    // not apply here.
    EXPECT_TRUE(s.actionTargetIDs().empty());
}

}  // namespace
}  // namespace corvane::test
