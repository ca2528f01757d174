#pragma once
// Where a Folio record stands in the history of one working copy, so that a start can tell whether the working
// Folio kept in the data folder is older than the Folio file it belongs to.

#include "model/JsonFwd.h"

#include <QUuid>

#include <cstdint>

namespace corvane::store {

/// A working copy (one data folder's "library.json") and how many times it had been asked to save when a
/// record was taken. Every change of the Folio asks for a save, so of two records of one copy the one with the
/// larger number holds everything the other holds, and equal numbers mean the same Folio. Records of different
/// copies cannot be ordered.
struct FolioRevision {
    QUuid copyID;
    std::int64_t number = 0;
    bool operator==(const FolioRevision&) const = default;
};

void readJson(const json::Reader& r, FolioRevision& out);
void writeJson(json::Writer& w, const FolioRevision& value);

}  // namespace corvane::store
