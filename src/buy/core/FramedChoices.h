#pragma once
// The customer's framed option choices and wording, kept by the Buy screen per option group and wording
// field under the identifier's upper-case UUID text: reading the effective choice and storing an edit. The
// maps live only as long as the Buy screen's state; nothing here saves. Pure functions; any thread.

#include "buy/core/FramedPricing.h"

#include <QUuid>

namespace corvane::buy {

/// The effective choice of option group `groupID`: the stored one when there is one (an empty text is the
/// explicit choice of none), else the group's default entry, else the empty text for a group the settings
/// do not hold. A stored entry no longer among the group's entries is returned all the same.
QString framedOptionChoice(const AppSettings& settings, const TextMap& choices, const QUuid& groupID);
/// Stores `entry` (the empty text too) as the choice of the group; stored choices are never removed.
void setFramedOptionChoice(TextMap& choices, const QUuid& groupID, const QString& entry);
/// The wording typed for field `fieldID`; the empty text when none.
QString framedTextValue(const TextMap& textValues, const QUuid& fieldID);
void setFramedTextValue(TextMap& textValues, const QUuid& fieldID, const QString& text);

/// Whether the framed designer shows its option and wording section: for singles, collages and clusters
/// while the settings hold an option group or a wording field.
bool showsFramedOptionFields(const AppSettings& settings, ProductKind kind);

}  // namespace corvane::buy
