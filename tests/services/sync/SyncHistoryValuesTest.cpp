// When a kept copy's values are in the row: every field of the settings record as the copy holds it, and every item
// the copy holds, whole. What the row holds beyond the copy does not count; anything of the copy's that it lacks does.
#include "services/sync/SyncFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::services::sync;

TEST(SyncHistoryValuesTest, theRowHoldsAKeptCopyOnlyWithEveryValueOfIt) {
    store::SyncPayload copy;
    copy.settings.vatRatePercent = 20;
    RoomScene loft;
    loft.name = QStringLiteral("Loft B");
    copy.settings.roomScenes.push_back(loft);
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    copy.frames.push_back(oak);
    struct Case {
        const char* label;
        std::function<void(store::SyncPayload&)> row;
        bool holds;
    };
    const Case cases[] = {
        {"the same", [](store::SyncPayload&) {}, true},
        {"an item more", [](store::SyncPayload& r) { r.frames.push_back(FrameStyle{}); }, true},
        {"a field of the record", [](store::SyncPayload& r) { r.settings.vatRatePercent = 19; }, false},
        {"a room renamed", [](store::SyncPayload& r) { r.settings.roomScenes[0].name = QStringLiteral("Loft"); },
         false},
        {"a moulding lacked", [](store::SyncPayload& r) { r.frames.clear(); }, false},
        {"a moulding's uplift", [](store::SyncPayload& r) { r.frames[0].priceUplift = 3; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store::SyncPayload row = copy;
        c.row(row);
        EXPECT_EQ(holdsEveryValueOf(row, copy), c.holds);
    }
}
