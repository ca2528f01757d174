#pragma once
// Holds a multi-line field to the longest text a record holds (json::kLongestText), as a one-line field is held by
// its own maximum length: what is typed or pasted past it is left out, so that whatever the field gives the store
// can be saved and read again. Main thread.

class QTextDocument;

namespace corvane::ui {

/// From now on, cuts from the end of whatever is inserted into `document` what would take it past the longest text a
/// record holds, before any field or signal of its contents hears of the change.
void holdToLongestText(QTextDocument& document);

}  // namespace corvane::ui
