#pragma once
// When this computer's own changes to the synced settings were made, field by field: a field of the settings
// record other than the thirteen synced lists ("settings/vatRatePercent"), or a field of an item of those lists
// ("roomScenes/<ID>/name"). The settings-sync client notes each change as it is saved, keeps the dates in the
// preferences, and forgets them once a row write holds the change. When another computer's "Upload this computer"
// has replaced the shared settings, they tell the changes made here before the upload (which it replaced) from those
// made after it (which are merged onto it as any edit is, `withEditsAfterUpload`). Plain values and functions; any
// thread.

#include "store/core/StoreRecords.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace corvane::services::sync {

class ChangeDates {
public:
    /// The fields that differ between `before` and `after`: those of the settings record (the synced lists and the
    /// deletion records aside) and those of each item of the synced lists both hold, matched by id. An item added or
    /// deleted is no field: its own record tells of it.
    static std::vector<QString> changedFields(const store::SyncPayload& before, const store::SyncPayload& after);

    /// `fields` changed at `ms`.
    void note(const std::vector<QString>& fields, qint64 ms);
    /// Forgets the dates at or before `ms`: a row write holds those changes.
    void spend(qint64 ms);
    std::optional<qint64> dateOf(const QString& field) const;
    bool operator==(const ChangeDates&) const = default;

    /// As the preferences keep it: a JSON object of dates by field ({"settings/vatRatePercent": 1733000000000}).
    QString text() const;
    /// What `text` wrote; none for a text that does not read.
    static ChangeDates fromText(const QString& text);

private:
    QHash<QString, qint64> m_dates;
};

/// A copy's changes since a base, told apart at a moment: `before` is the copy as it stood then (each field changed
/// later put back as the base holds it), `earlier` and `later` the fields changed at or before that moment and after.
struct ChangesAround {
    store::SyncPayload before;
    std::vector<QString> earlier;
    std::vector<QString> later;
};
/// `local`'s changes since `base`, dated by `dates` (a change they give no date counts as made at `undatedAt`), told
/// apart at `at`. A record that cannot be written or read back keeps `local`'s version of it in `before`.
ChangesAround changesAround(const store::SyncPayload& local, const store::SyncPayload& base, const ChangeDates& dates,
                            qint64 at, qint64 undatedAt);

/// When things happened around another computer's forced upload, in ms since 1970, each on the server's clock as the
/// computer that dated it knew it (ServerClock): the upload's mark by the uploading computer, the changes by this one,
/// so that the two are compared on one clock whatever the computers' own clocks say.
struct UploadDates {
    qint64 uploadedAt;  ///< the upload's own date, its mark in the row
    qint64 rowDate;     ///< the row's date as read
    qint64 localDate;   ///< this computer's newest change: what a change without a date of its own counts as
};
/// What taking another computer's forced upload makes of this computer's changes: the settings to take, and, when
/// changes made here before the upload were replaced, what the status tells of them.
struct AfterUpload {
    store::SyncPayload merged;
    std::optional<QString> setAside;
};
/// A forced upload replaced the shared settings over `replaced`, the base this computer held; `taken` is the row as
/// it stands with this computer's additions and deletions. What `local` changed since `replaced` after the upload
/// (as `dates` tell) is merged onto it as any edit is, the newer side winning a field both changed; what it changed
/// before and had not sent is what the upload replaced, kept in the sync history as `archived` (none: it could not
/// be), and told.
AfterUpload withEditsAfterUpload(store::SyncPayload taken, const store::SyncPayload& local,
                                 const store::SyncPayload& replaced, const ChangeDates& dates, const UploadDates& when,
                                 const std::optional<QString>& archived);

}  // namespace corvane::services::sync
