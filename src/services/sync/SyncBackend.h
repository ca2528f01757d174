#pragma once
// The settings-sync client's side of the hosted backend: the account's one settings row (read, create or
// replace) and the asset files its settings name, in the account's own folder of the shared asset bucket
// ("<user id>/frames/oak.jpg"). Every request carries the signed-in user's access token, renewed once when
// the backend refuses it. Blocking calls meant for the sync job's worker thread: one object per job, used
// on the thread that made its first request.

#include "services/BackendConfig.h"
#include "services/BackendRequest.h"
#include "services/TransferStop.h"
#include "model/Date.h"
#include "model/JsonFwd.h"
#include "services/sync/AssetRefs.h"
#include "services/sync/BucketListing.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncFailure.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace corvane::services::sync {

class AssetRecord;
class ServerClock;

/// Where requests get the user's credential. Both are called on the job's thread; neither may wait for the
/// main thread.
struct SyncCredentials {
    /// The access token of the signed-in user; empty when nobody is signed in.
    std::function<QByteArray()> accessToken;
    /// Renews the sign-in after the backend refused the token; false when that failed (signed out).
    std::function<bool()> renew;
};

template <class T>
using SyncResult = std::expected<T, BackendError>;

/// The settings row as read: its payload and its date, in milliseconds since 1970 (UTC), and that date's text
/// exactly as the backend gave it (which may keep microseconds the milliseconds lose): the copy a write over
/// this row names.
struct Remote {
    store::SyncPayload payload;
    qint64 updatedAtMs = 0;
    QString version;
    /// The forced upload the row carries the mark of (`forcedMarkOf`); none when it carries none.
    std::optional<Date> forcedAt;
    /// What the row lacks of what every version writes: read as built-in values (empty lists), which are no
    /// change of the row's.
    RowLacks lacks;
    /// The fields of the row whose text was longer than a text may hold, kept cut at the bound where it was read
    /// ("settings.orderFooterText"): no change of anyone's.
    QStringList shortenedTexts;
};

/// How a write of the settings row ended: it landed, or nothing was written because the row is no longer the
/// copy it was to go over (another computer wrote it meanwhile, or created it when there was none).
enum class RowWritten { written, rowMoved };

/// The mark a forced upload leaves in the row's data, beside the payload's keys: "forcedAt", the forced write's
/// date (a number, as every stored date). Versions that do not know it ignore it. Every write carries the mark
/// of the forced upload the writer has taken, so that a computer whose sync base is older than that upload
/// takes the forced copy over instead of merging its own older deletions into it. None when there is none or
/// it is not a number.
std::optional<Date> forcedMarkOf(const QJsonObject& data);
/// The same, of a payload's JSON tree as the sync base keeps it (`readSyncBase`).
std::optional<Date> forcedMarkOf(const json::Value& data);
/// The JSON object `payloadJson` (as `syncBytes` writes a payload) with `mark` as its first key; unchanged
/// without a mark. How the sync base keeps the mark of the row it was taken from.
QByteArray withForcedMark(const QByteArray& payloadJson, const std::optional<Date>& mark);

/// ISO 8601 in UTC with milliseconds ("2024-05-01T09:30:00.250Z").
QString formatRowDate(qint64 msSinceEpoch);
/// Reads a row date with or without fractions, "Z" or a numeric offset; none when unreadable.
std::optional<qint64> parseRowDate(const QString& text);

class SyncBackend {
public:
    /// Downloads larger than `maxAssetBytes` are refused (the bucket itself takes no more).
    SyncBackend(BackendConfig config, SyncCredentials credentials, qint64 maxAssetBytes = 256LL * 1024 * 1024);
    ~SyncBackend();

    /// Requests wait through `stop` (which must outlive this object); pulled, they fail as "stopped".
    void setStop(TransferStop* stop) { m_stop = stop; }
    /// Told the server's time each answer to a request of the row states (which `clock` must outlive this object).
    void setServerClock(ServerClock* clock) { m_clock = clock; }
    /// Told after each file of a pass: how many are done of how many the pass sends or receives.
    void setProgress(std::function<void(int done, int total)> progress) { m_progress = std::move(progress); }

    /// How many requests of a file pass are in flight at once.
    static constexpr int kInFlight = 4;

    /// The row of `rowID`; none when there is no usable row (no "data", no readable "updated_at", "data"
    /// not an object). A list the data lacks beside the settings reads as empty, and is told in `Remote::lacks`.
    /// Fails on transport, HTTP status, a body that is not JSON, or data that is not a payload.
    SyncResult<std::optional<Remote>> fetchRemote(const QString& rowID);
    /// The version of the row of `rowID` alone, whatever its data holds (a small answer): its "updated_at" text
    /// exactly as given, empty when it has none; none when there is no row. Fails on transport, HTTP status and
    /// a body that is not JSON.
    SyncResult<std::optional<QString>> fetchRowVersion(const QString& rowID);
    /// Writes the row of `rowID` with `payload` (and the mark `forcedAt`) dated `updatedAtMs`, written by
    /// `writer`, only over the copy read:
    /// `over` is that copy's version (`Remote::version`, `fetchRowVersion`; an empty one changes the row whatever
    /// its date), none when there was no row and this creates it. `rowMoved` when the row is not that copy any
    /// more (another computer wrote or created it meanwhile): nothing was written. Fails on transport, on an HTTP
    /// status other than the refusal of a second row, and on an answer that does not say whether the row changed.
    SyncResult<RowWritten> writeRow(const QString& rowID, const store::SyncPayload& payload, qint64 updatedAtMs,
                                    const QString& writer, const std::optional<QString>& over,
                                    const std::optional<Date>& forcedAt = std::nullopt);
    /// Which files an upload pass sends: every one present here, or only those the account's folder of the
    /// bucket does not hold as they are here.
    enum class Upload { all, changed };
    /// Uploads the referenced files present here into the folder of the account `userId`, `kInFlight` at a
    /// time; the first failure ends the pass (no more are started), a refusal of a file naming it
    /// (`uploadRefused`). Given `refused`, the server's refusal of one file itself (`refusesTheFile`: 403, 400,
    /// 413, …) ends nothing: the file ("rooms/Loft.jpg") is added there with the status, and the pass goes on, so
    /// that one file the storage will not take never holds back the others or the settings sent after them. A file
    /// whose key the storage does not take (platform::isPlainObjectName) is never sent: it is passed over with a log
    /// line, and added ("rooms/Oak%20Wood.jpg") to `unsendable` when given. A copy cut short here is never sent either
    /// (`mendCutCopies`, run first). Each file the bucket accepted is noted in `record` when given. With `changed`, a
    /// file is skipped only when its folder's listing shows it there with the same size and MD5, or, where the listing
    /// gives no MD5, the same size and `record` knows it held unchanged; a folder that cannot be listed skips nothing.
    SyncResult<void> uploadAssets(const QString& userId, const store::SyncPayload& payload,
                                  AssetRecord* record = nullptr, Upload which = Upload::all,
                                  QStringList* unsendable = nullptr, QHash<QString, int>* refused = nullptr);
    /// Downloads every referenced file missing here, and every one here that is a copy cut short
    /// (`mendCutCopies`), from the folder of the account `userId` (noting each in
    /// `record` when given); a file not there is read from its legacy name instead (and not noted, so the
    /// next push sends it under its own name), and one that is in neither place is skipped. Where the service
    /// lists them, only the files the folders' listings hold are asked for (a folder whose listing fails, as
    /// in `listFolder` with `busyFails`, ends the pass). "Not there" is otherwise
    /// only an answer that says so (HTTP 404, or the storage service's not-found error under another 4xx
    /// status); any other answer (5xx, 429, 408, 403, …), a cut answer, a transport failure or time-out, a
    /// download that is too large, or not an image where one is expected, fails the pass with an error naming
    /// the file (the earliest such file of the list) and adds the file ("frames/Oak.png") to `undelivered` when
    /// given, with why the server did not give it. The pass goes on past a file the server answered with an error
    /// status or with no picture; no answer at all (a transport failure or time-out), a refused sign-in or a file that
    /// cannot be saved here ends it. Files are fetched `kInFlight` at a time and written under temporary names; those
    /// received whole go to their final names (never over a file that appeared there meanwhile), after one sync of the
    /// disk, when the pass ends, failed or not (a stop from `setStop` keeps none).
    SyncResult<void> downloadAssets(const QString& userId, const store::SyncPayload& payload,
                                    AssetRecord* record = nullptr, QHash<QString, BackendError>* undelivered = nullptr);
    /// What a listing answered by a busy or failing service (5xx, 429, 408) gives: none (as a folder that cannot
    /// be listed), or a failure (a pass that cannot tell what the folder holds).
    enum class Listing { busyIsNone, busyFails };
    /// The files of the bucket folder `folder` ("<account folder>/frames"), read page by page. None when the
    /// backend answers the listing with a status other than 401 (it cannot be listed; a busy service as `busy`
    /// says); fails in transport and when the sign-in is refused.
    SyncResult<std::optional<FolderListing>> listFolder(const QString& folder, Listing busy = Listing::busyIsNone);

private:
    using Listings = QHash<QString, std::optional<FolderListing>>;
    /// The listing of `folder` (`listFolder` with `busy`): read once per operation and kept, with what this
    /// operation sent since; a folder that could not be listed is remembered only in `unlisted`, the pass's own.
    SyncResult<std::optional<FolderListing>> listingOf(const QString& folder, Listing busy, Listings& unlisted);
    /// The bucket took `bytes` under `ref`'s key: the kept listing of its folder shows them.
    void noteSent(const AssetRef& ref, const QByteArray& bytes);
    /// A file here that may be a copy cut short, and its bytes.
    struct CutSuspect {
        AssetRef ref;
        QByteArray here;
    };
    /// The files here, of those `refs` name and not judged yet, that the bucket holds longer under their keys
    /// (their folders listed as needed, `listingOf`); the others are judged whole.
    SyncResult<std::vector<CutSuspect>> cutSuspects(const std::vector<AssetRef>& refs, Listings& unlisted);
    /// Finds the files here, of those `refs` name, that are copies cut short: the bucket holds a longer object
    /// under the key, which begins with every byte of the file here (what an earlier version left when the disk
    /// filled during a download, or sent on from such a computer). Each is put back whole from the object (noted
    /// in `record`), unless the file changed meanwhile. Folders are listed as needed (`listingOf`); a file is
    /// judged once per operation. Gives the keys of the cut copies that could not be made whole (the object not
    /// given, or not a picture where one is expected): never to be sent. A folder that cannot be listed tells
    /// nothing, and its files are sent as they are. Fails on a listing's transport failure or refused sign-in, and
    /// when a file made whole cannot be saved here.
    SyncResult<QSet<QString>> mendCutCopies(const std::vector<AssetRef>& refs, Listings& unlisted, AssetRecord* record);
    /// The first row of `rowID` with `columns` ("data,updated_at"); none when the answer holds no row object.
    SyncResult<std::optional<QJsonObject>> fetchRow(const QString& rowID, const QString& columns);
    /// Sends with the user's token; after a 401 renews once and sends again.
    BackendReply exchange(BackendRequest request);
    /// A request of a pass, or the failure that ends the pass before it is sent.
    using Made = std::expected<BackendRequest, BackendError>;
    /// Sends `count` requests made by `make`, `kInFlight` at once, each answer (with its request) given to
    /// `done` on this thread as it comes, in any order; `make` failing or `done` returning false starts no
    /// more. Answers refused as signed out are sent again one at a time, after the sign-in is renewed. False
    /// when the stop ended the pass.
    bool exchangeAll(std::size_t count, const std::function<Made(std::size_t)>& make,
                     const std::function<bool(std::size_t, const BackendRequest&, const BackendReply&)>& done);
    void reportProgress(int done, int total) const {
        if (m_progress) m_progress(done, total);
    }
    BackendReply sendOnce(const BackendRequest& request);

    BackendConfig m_config;
    SyncCredentials m_credentials;
    qint64 m_maxAssetBytes;
    TransferStop* m_stop = nullptr;
    ServerClock* m_clock = nullptr;
    std::function<void(int, int)> m_progress;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QByteArray m_token;
    bool m_signedOut = false;
    /// The keys of files here this object has judged whole (`mendCutCopies`).
    QSet<QString> m_judged;
    /// The bucket's folders as this object listed them, and sent to since (`listingOf`).
    QHash<QString, FolderListing> m_listings;
};

}  // namespace corvane::services::sync
