#pragma once
// A bound on what measureFolioRecord gives for a Folio record, read from the record's text in one pass that
// builds none of it: each value's text bounds what the application writes for it (a text is never written
// longer than it is read, a path is pointed at this computer's folder, a number takes at most its longest
// form), and each field a photo, cart line, payment or tag leaves out adds the bytes its default is written
// with. A record the application wrote is bounded within a little of its measure, so that a reader holds it to
// the most a Folio file can hold without measuring it; whatever the pass cannot bound so (a saved design, a
// field it does not know) it measures one element at a time as the measure does. Plain functions; any thread.

#include "store/folio/FolioRecordMeasure.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace corvane::store::folio {

/// At least the bytes measureFolioRecord(`text`, `paths`, …) gives when it measures the record; none when the text
/// is no JSON object of a Folio record's shape (a key of the record it does not know, a value of the wrong kind,
/// an element that does not read): the measure then decides, and says why.
std::optional<std::int64_t> folioRecordBound(const QByteArray& text, RecordPaths paths);

}  // namespace corvane::store::folio
