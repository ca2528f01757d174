#pragma once
// The three-way merge inside a record that the settings merge makes, over the records' JSON: what one side
// changed since the base keeps that side's value, objects merge key by key and lists of records item by item
// by their "id", and a value both sides changed differently keeps the preferred side's. Pure functions over
// values; any thread.

#include "model/JsonFwd.h"

namespace corvane::services::sync {

/// Whether `a` and `b` are the same JSON. A null pointer (an absent key) and a null are one value. Objects
/// compare with their keys in order: the codec writes a record's keys in one order, so values it wrote for one
/// record compare exactly.
bool sameJson(const json::Value* a, const json::Value* b);

/// Merges into `here` (the preferred side's value; a null for an absent one) what `there` changed since
/// `before` (null pointers: absent). A value only `there` changed becomes `there`'s (a null when it is absent
/// there). Where both changed it differently, and `before` is of the same kind: two objects merge key by key,
/// and two lists whose elements are all objects with a text "id", each id once, merge item by item
/// (mergeById: an item deleted on either side is gone, an item added on either side is kept). Anything else
/// both changed keeps `here`. The three are values the codec wrote for one record (see sameJson). Returns
/// whether `here` changed.
bool mergeJson(json::Value& here, const json::Value* before, const json::Value* there);

/// Merges two lists of texts against `before` as sets: `here`'s texts without those `there` removed since
/// `before`, then those `there` added (each once, in `there`'s order). When only one side changed the list,
/// that side's list; when a list is not all texts, `here` stays. Returns whether `here` changed.
bool mergeTexts(json::Value& here, const json::Value* before, const json::Value* there);

}  // namespace corvane::services::sync
