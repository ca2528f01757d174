/*
 * Settles each value by comparing both sides with `before`: `mergeJson` takes the side that alone
 * changed it, and looks inside only when both changed it differently. Objects then go to
 * `mergeObjectKeys` and lists of records to `mergeById`, which come back to `mergeJson` for a key
 * or a shared item, so one rule holds at every depth. `mergeTexts` starts with the same two
 * checks, then merges as sets. Results are written into `here`; `before` and `there` are only
 * read.
 */
#include "services/sync/JsonMerge.h"

#include "services/sync/MergeById.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvane::services::sync {

namespace {

using JsonArray = json::Value::array_t;

bool holdsValue(const json::Value* v) { return v != nullptr && !v->is_null(); }

// `item` must come from a list `isListOfRecordsWithIds` accepted, as the lookup is dereferenced
// unchecked. The view points into `item`'s own text.
std::string_view recordIdText(const json::Value& item) { return item.find("id")->get_ref<const std::string&>(); }

/// Whether `list` holds records, each with a text "id" of its own: such a list merges item by item.
bool isListOfRecordsWithIds(const json::Value& list) {
    if (!list.is_array()) return false;
    std::unordered_set<std::string_view> seen;
    for (const json::Value& item : list) {
        if (!item.is_object()) return false;
        const auto id = item.find("id");
        // A repeated id refuses the list, as items could not be matched one to one; an empty list
        // passes.
        if (id == item.end() || !id->is_string() || !seen.insert(id->get_ref<const std::string&>()).second)
            return false;
    }
    return true;
}

bool isListOfTexts(const json::Value* list) {
    return holdsValue(list) && list->is_array() &&
           std::all_of(list->begin(), list->end(), [](const json::Value& v) { return v.is_string(); });
}

bool mergeObjectKeys(json::Value& here, const json::Value& before, const json::Value& there) {
    const auto find = [](const json::Value& object, const std::string& key) -> const json::Value* {
        const auto at = object.find(key);
        return at == object.end() ? nullptr : &*at;
    };
    bool changed = false;
    std::vector<std::string> emptied;
    for (auto& [key, value] : here.items())
        if (mergeJson(value, find(before, key), find(there, key))) {
            changed = true;
            // Erasing here would disturb the loop over `here`, so the key is only noted.
            if (value.is_null()) emptied.push_back(key);
        }
    // Keys `here` lacks: a key `there` added is taken; one `here` removed stays removed.
    for (const json::Value* side : {&there, &before})
        for (const auto& [key, value] : side->items()) {
            if (here.contains(key)) continue;
            json::Value taken;
            // The null `taken` stands for the absent key: before 1, there 2 leaves it removed; no
            // before, there 2 takes the 2.
            if (mergeJson(taken, find(before, key), find(there, key)) && !taken.is_null()) {
                here[key] = std::move(taken);
                changed = true;
            }
        }
    for (const std::string& key : emptied) here.erase(key);
    return changed;
}

}  // namespace

bool sameJson(const json::Value* a, const json::Value* b) {
    if (!holdsValue(a) || !holdsValue(b)) return holdsValue(a) == holdsValue(b);
    return *a == *b;
}

bool mergeJson(json::Value& here, const json::Value* before, const json::Value* there) {
    if (sameJson(there, before)) return false;
    if (sameJson(&here, before)) {
        here = holdsValue(there) ? *there : json::Value();
        return true;
    }
    // From here on both sides changed the value: before 1, here 2, there 3 keeps 2, and a change
    // in `here` outlives a removal in `there`.
    if (sameJson(&here, there) || !holdsValue(before) || !holdsValue(there)) return false;
    if (here.is_object() && there->is_object() && before->is_object()) return mergeObjectKeys(here, *before, *there);
    if (isListOfRecordsWithIds(here) && isListOfRecordsWithIds(*there) && isListOfRecordsWithIds(*before)) {
        JsonArray merged = mergeById(
            &before->get_ref<const JsonArray&>(), here.get_ref<const JsonArray&>(), there->get_ref<const JsonArray&>(),
            recordIdText,
            [](const json::Value& mine, const json::Value& theirs, const json::Value* base) {
                json::Value item = mine;
                // `base` is null for an item both sides added under one id; where the two differ,
                // `mine` then stands whole.
                mergeJson(item, base, &theirs);
                return item;
            },
            false);
        here = std::move(merged);
        return true;
    }
    return false;
}

bool mergeTexts(json::Value& here, const json::Value* before, const json::Value* there) {
    if (sameJson(there, before)) return false;
    if (sameJson(&here, before)) {
        here = holdsValue(there) ? *there : json::Value();
        return true;
    }
    if (!isListOfTexts(&here) || !isListOfTexts(before) || !isListOfTexts(there)) return false;
    const auto setOf = [](const json::Value& list) {
        std::unordered_set<std::string_view> texts;
        for (const json::Value& text : list) texts.insert(text.get_ref<const std::string&>());
        return texts;
    };
    const auto was = setOf(*before), now = setOf(*there);
    json::Value merged = json::Value::array();
    std::unordered_set<std::string_view> taken;
    for (const json::Value& text : here) {
        const std::string_view t = text.get_ref<const std::string&>();
        // For before [a, b], here [b, a, c], there [a, d]: b goes, a and c stay, and the next loop
        // adds d, giving [a, c, d].
        if (was.contains(t) && !now.contains(t)) continue;
        merged.push_back(text);
        taken.insert(t);
    }
    for (const json::Value& text : *there) {
        const std::string_view t = text.get_ref<const std::string&>();
        // A text of `before` missing from `here` was removed there and is not brought back.
        // `taken` views the source lists, not `merged`, whose growth may move its texts.
        if (!was.contains(t) && taken.insert(t).second) merged.push_back(text);
    }
    if (merged == here) return false;
    here = std::move(merged);
    return true;
}

}  // namespace corvane::services::sync
