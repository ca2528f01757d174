#pragma once
// The item-by-item merge of two copies of a list whose items carry ids, against the base's copy: the synced
// lists of the settings, and the lists of records inside a record. A header-only template over any list of
// items (typed records, or JSON objects); pure, usable on any thread.

#include <QHash>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <unordered_map>

namespace corvane::services::sync {

template <class Key>
struct IdHash : std::hash<Key> {};
template <>
struct IdHash<QUuid> {
    std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};

/// Merges `here` (the preferred side) and `there` by the ids `idOf` gives, against `before` (null: no base,
/// so nothing counts as deleted and every item of either side is kept):
///  - an item both hold becomes `both(hereItem, thereItem, beforeItem or null)`;
///  - an item one side added (not in `before`) is kept;
///  - an item of `before` that one side no longer holds is dropped, unless `keepMissing` (an item missing from
///    one side is no deletion: the caller removes deleted items in its own way, by their deletion records).
/// The order is `there`'s when only `there` changed the order of the items all three hold, else `here`'s; the
/// other side's additions (and items kept from it) follow, in their own order. With an id repeated in a list,
/// `here`'s order stands.
template <class List, class IdOf, class Both>
List mergeById(const List* before, const List& here, const List& there, IdOf idOf, Both both, bool keepMissing) {
    using Key = std::decay_t<decltype(idOf(here.front()))>;
    using Index = std::unordered_map<Key, std::size_t, IdHash<Key>>;
    bool repeated = false;
    const auto indexOf = [&](const List& list) {
        Index index;
        index.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!index.emplace(idOf(list[i]), i).second) repeated = true;
        return index;
    };
    const Index inHere = indexOf(here), inThere = indexOf(there);
    const Index inBefore = before ? indexOf(*before) : Index{};

    bool thereLeads = false;
    if (before && !repeated) {
        const auto common = [&](const Key& id) {
            return inHere.contains(id) && inThere.contains(id) && inBefore.contains(id);
        };
        // The items all three hold, in the same order in `a` as in `b`.
        const auto sameOrder = [&](const List& a, const List& b) {
            std::size_t i = 0, j = 0;
            for (;;) {
                while (i < a.size() && !common(idOf(a[i]))) ++i;
                while (j < b.size() && !common(idOf(b[j]))) ++j;
                if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
                if (!(idOf(a[i]) == idOf(b[j]))) return false;
                ++i;
                ++j;
            }
        };
        thereLeads = !sameOrder(there, *before) && sameOrder(here, *before);
    }

    const List& lead = thereLeads ? there : here;
    const List& follow = thereLeads ? here : there;
    const Index& inLead = thereLeads ? inThere : inHere;
    const Index& inFollow = thereLeads ? inHere : inThere;
    const auto beforeOf = [&](const Key& id) -> const typename List::value_type* {
        const auto at = inBefore.find(id);
        return at == inBefore.end() ? nullptr : &(*before)[at->second];
    };
    List merged;
    merged.reserve(lead.size() + follow.size() / 8);
    for (const auto& item : lead) {
        const Key id = idOf(item);
        if (const auto at = inFollow.find(id); at != inFollow.end()) {
            const auto& other = follow[at->second];
            merged.push_back(thereLeads ? both(other, item, beforeOf(id)) : both(item, other, beforeOf(id)));
        } else if (keepMissing || !inBefore.contains(id)) {
            merged.push_back(item);
        }
    }
    for (const auto& item : follow) {
        const Key id = idOf(item);
        if (inLead.contains(id)) continue;
        if (keepMissing || !inBefore.contains(id)) merged.push_back(item);
    }
    return merged;
}

}  // namespace corvane::services::sync
