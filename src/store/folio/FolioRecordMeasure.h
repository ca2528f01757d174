#pragma once
// What the record of a Folio file takes once it is read: the bytes the application writes for it when it saves
// that Folio, defaults filled in and paths pointed at this computer, measured from the record's text before
// anything of it is built. A few characters of text can stand for a record the application writes at length (an
// empty cart line is written with every field it has), so the text's own size says nothing of what opening it
// costs. Plain functions; any thread.

#include "model/JsonFwd.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>

#include <cstdint>
#include <expected>

namespace corvane::store::folio {

/// The record the application holds for `read`, a Folio record it opens: each undecided photo decided yes; the
/// orders as read, the active one the one "activeOrderID" names or else the first, or, for a record without
/// orders, one new order of its single-customer fields, which are then left out; every list present. The
/// revisions are left as read. Written again, the record also carries its single-customer fields
/// (fillSingleCustomerFields) and the revision the document gives it.
FolioData heldFolio(FolioData read);

/// Gives `folio` the first order's cart, payments, notes, price adjustment and customer in the single-customer
/// fields, the layout an earlier version reads (an empty order's when it has none).
void fillSingleCustomerFields(FolioData& folio);

/// How a reader points the paths of the record it opens at this computer's data folder.
enum class RecordPaths {
    relinked,          ///< a zipped Folio: at the files unpacked from it (relinkFolio)
    keptInDataFolder,  ///< the older plain-JSON Folio: as written, or none (keepPathsInDataFolder)
};

/// Points the paths of `folio` at this computer's data folder as a reader of `paths` points them.
void pointPaths(FolioData& folio, RecordPaths paths);

/// The record measured.
struct RecordMeasure {
    /// The bytes the writer takes for the record as the application holds it (heldFolio), the size the writer
    /// holds to the most a Folio file can hold, with room for the revision the document gives it; or, when more,
    /// the bytes of the record as read, which opening it builds (a single-customer cart beside orders, which the
    /// application drops).
    std::int64_t bytes = 0;
    /// The most values of the record's JSON held at once while measuring: one photo, line or design at a time
    /// beside the record's other fields, however many the record holds.
    std::int64_t mostValuesHeld = 0;
};

/// Why a record was not measured.
struct RecordMeasureFailure {
    enum class Kind {
        notJson,   ///< the text is no JSON
        notFolio,  ///< JSON that does not read as a Folio record; `error` says where
        tooLarge,  ///< written, it would take more than the limit: measuring stopped there
    };
    Kind kind = Kind::notJson;
    json::Error error;
    std::int64_t limit = 0;  ///< tooLarge: the limit it passed
};

/// Measures the Folio record in `text`, one photo, cart line, payment, tag, design and order at a time, each
/// read with the codec that reads the record and written with the one that writes it (what repeats is measured
/// once). Stops as soon as the record passes `limit` bytes: what it would take beyond is not read.
std::expected<RecordMeasure, RecordMeasureFailure> measureFolioRecord(const QByteArray& text, RecordPaths paths,
                                                                      std::int64_t limit);

}  // namespace corvane::store::folio
