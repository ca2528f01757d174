#pragma once
// Holds a multi-line field to the longest text a record holds (json::kLongestText), as a one-line field is held by
// its own maximum length: what is typed or pasted past it is left out, so that whatever the field gives the store
// can be saved and read again, and the person is told which field was shortened. Main thread.

#include <QString>

class QTextDocument;

namespace corvane::ui {

/// From now on, cuts from the end of whatever is inserted into `document` what would take it past the longest text a
/// record holds, before any field or signal of its contents hears of the change, and tells the person once, as the
/// event loop comes round, that the field named `field` ("The order PDF footer") was shortened; told again only
/// after the text was shorter than the bound.
void holdToLongestText(QTextDocument& document, const QString& field);

/// What the person is told when `field` was shortened: the alert's message and text.
QString shortenedFieldMessage();
QString shortenedFieldText(const QString& field);

}  // namespace corvane::ui
