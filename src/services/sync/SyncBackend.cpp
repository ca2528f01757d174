#include "services/sync/SyncBackend.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/ObjectName.h"
#include "services/TextRules.h"
#include "services/sync/AssetRecord.h"
#include "services/sync/ServerClock.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncFailure.h"
#include "services/sync/SyncFiles.h"
#include "store/core/AtomicFile.h"
#include "store/core/ShortenedTexts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <string_view>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

const QString kTable = QStringLiteral("rest/v1/velmoraviewer_settings");
const QString kBucket = QStringLiteral("velmoraviewer-assets");

BackendError syncError(int code, QString description) {
    return BackendError{QString::fromLatin1(kSyncDomain), code, std::move(description)};
}

constexpr std::string_view kForcedAtKey = "forcedAt";
const QString kForcedAt = QString::fromLatin1(kForcedAtKey);

}  // namespace

std::optional<Date> forcedMarkOf(const QJsonObject& data) {
    const QJsonValue mark = data.value(kForcedAt);
    return mark.isDouble() ? std::optional<Date>(Date{mark.toDouble()}) : std::nullopt;
}

QByteArray withForcedMark(const QByteArray& payloadJson, const std::optional<Date>& mark) {
    if (!mark || !payloadJson.startsWith('{')) return payloadJson;
    QByteArray marked = "{\"" + kForcedAt.toLatin1() +
                        "\":" + QByteArray::number(mark->sinceReference, 'g', QLocale::FloatingPointShortest);
    if (payloadJson != "{}") marked += ',';
    return marked + payloadJson.mid(1);
}

std::optional<Date> forcedMarkOf(const json::Value& data) {
    const auto mark = data.find(kForcedAtKey);
    return mark != data.end() && mark->is_number() ? std::optional<Date>(Date{mark->get<double>()}) : std::nullopt;
}

QString formatRowDate(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<qint64> parseRowDate(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text, Qt::ISODate);
    // A text without a zone would be read as local time; the backend always names its zone.
    if (!t.isValid() || t.timeSpec() == Qt::LocalTime) return std::nullopt;
    return t.toMSecsSinceEpoch();
}

SyncBackend::SyncBackend(BackendConfig config, SyncCredentials credentials, qint64 maxAssetBytes)
    : m_config(std::move(config)), m_credentials(std::move(credentials)), m_maxAssetBytes(maxAssetBytes) {}

SyncBackend::~SyncBackend() = default;

BackendReply SyncBackend::sendOnce(const BackendRequest& request) {
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    BackendRequest bounded = request;
    bounded.maxAnswerBytes = m_maxAssetBytes;
    const qint64 sentAt = m_clock ? m_clock->steady() : 0;
    BackendReply reply = sendAndWait(*m_network, m_config, bounded, m_stop);
    if (m_clock)
        if (const std::optional<qint64> stated = httpDateMs(reply.date)) m_clock->heard(*stated, sentAt);
    return reply;
}

bool SyncBackend::exchangeAll(
    std::size_t count, const std::function<Made(std::size_t)>& make,
    const std::function<bool(std::size_t, const BackendRequest&, const BackendReply&)>& done) {
    const auto stopped = [this] { return m_stop && m_stop->stopped(); };
    if (count == 0) return !stopped();
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    if (m_token.isEmpty() && m_credentials.accessToken && !m_signedOut) m_token = m_credentials.accessToken();

    struct InFlight {
        BackendRequest request;
        std::unique_ptr<QNetworkReply> reply;
    };
    std::vector<std::unique_ptr<InFlight>> live(count);
    std::vector<std::pair<std::size_t, BackendRequest>> refused;
    std::size_t next = 0;
    int running = 0;
    bool ending = false;
    QEventLoop loop;
    std::function<void()> launch = [&] {
        while (!ending && running < kInFlight && next < count) {
            if (stopped()) {
                ending = true;
                break;
            }
            const std::size_t index = next++;
            Made made = make(index);
            if (!made) {
                ending = true;
                break;
            }
            auto entry = std::make_unique<InFlight>();
            entry->request = std::move(*made);
            if (m_signedOut) {
                // Refused before: the renewal after the pass answers for it.
                refused.emplace_back(index, std::move(entry->request));
                continue;
            }
            entry->request.bearer = m_token;
            BackendRequest bounded = entry->request;
            bounded.maxAnswerBytes = m_maxAssetBytes;
            entry->reply.reset(startRequest(*m_network, m_config, bounded));
            QObject::connect(entry->reply.get(), &QNetworkReply::finished, &loop, [&, index] {
                std::unique_ptr<InFlight> ended = std::move(live[index]);
                --running;
                const BackendReply answer = readReply(*ended->reply);
                ended->reply.release()->deleteLater();
                if (answer.isUnauthorized())
                    refused.emplace_back(index, std::move(ended->request));
                else if (!done(index, ended->request, answer))
                    ending = true;
                launch();
                if (running == 0) loop.quit();
            });
            live[index] = std::move(entry);
            ++running;
        }
    };
    launch();
    if (running > 0) {
        if (m_stop)
            m_stop->wait(loop);
        else
            loop.exec();
    }
    if (stopped()) {
        // Whatever is still in flight ends unanswered; its request is neither retried nor reported.
        for (auto& entry : live)
            if (entry && entry->reply) {
                entry->reply->disconnect(&loop);
                stopReply(*entry->reply, m_stop->why());
            }
        return false;
    }
    if (ending) return true;
    // Sent again one at a time: the first renews the sign-in, the rest go with the new token.
    std::sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [index, request] : refused) {
        const BackendReply answer = exchange(request);
        if (stopped()) return false;
        if (!done(index, request, answer)) return true;
    }
    return true;
}

BackendReply SyncBackend::exchange(BackendRequest request) {
    if (m_signedOut) {
        BackendReply refused;
        refused.kind = BackendReply::Kind::Http;
        refused.status = 401;
        return refused;
    }
    // Asked for once and kept until the backend refuses it.
    if (m_token.isEmpty() && m_credentials.accessToken) m_token = m_credentials.accessToken();
    request.bearer = m_token;
    BackendReply reply = sendOnce(request);
    if (!reply.isUnauthorized()) return reply;
    if (!m_credentials.renew || !m_credentials.renew()) {
        m_signedOut = true;
        return reply;
    }
    m_token = m_credentials.accessToken();
    request.bearer = m_token;
    reply = sendOnce(request);
    if (reply.isUnauthorized()) m_signedOut = true;
    return reply;
}

namespace {

/// The status check, with a refused sign-in told as such (the body would only repeat the backend's words).
SyncResult<void> checked(const BackendReply& reply) {
    if (reply.isUnauthorized())
        return std::unexpected(syncError(401, QStringLiteral("Signed out: sign in again to sync settings")));
    auto ok = checkStatus(reply, QString::fromLatin1(kSyncDomain));
    if (!ok) return std::unexpected(ok.error());
    return {};
}

/// Whether the storage service says the object asked for does not exist: HTTP 404, or its not-found error,
/// which the hosted service also sends with another 4xx status (seen: 400 with `"statusCode":"404"`).
bool saysNotFound(const BackendReply& reply) {
    if (reply.kind != BackendReply::Kind::Http || reply.status < 400 || reply.status > 499) return false;
    if (reply.status == 404) return true;
    const QJsonObject error = QJsonDocument::fromJson(reply.body).object();
    const QJsonValue code = error.value(QStringLiteral("statusCode"));
    return code.toString() == u"404" || (code.isDouble() && code.toDouble() == 404) ||
           error.value(QStringLiteral("error")).toString() == u"not_found";
}

/// Why receiving `ref` failed, for an answer that is neither the file nor a not-found. The file is named
/// by its kind's folder, not the account's, so the status line has room for the reason.
BackendError receiveFailure(const AssetRef& ref, const BackendReply& reply) {
    const QString& name = ref.legacyKey;
    if (reply.isUnauthorized()) return checked(reply).error();
    if (reply.isTransportFailure())
        return networkError(reply,
                            QStringLiteral("Cannot receive ") + name + QStringLiteral(": ") + reply.transportError);
    if (reply.kind != BackendReply::Kind::Http)
        return syncError(0, QStringLiteral("Cannot receive ") + name + QStringLiteral(": the answer is not HTTP"));
    return syncError(reply.status, QStringLiteral("HTTP %1 while receiving %2: %3")
                                       .arg(reply.status)
                                       .arg(name, firstCharacters(strictUtf8(reply.body).value_or(QString()), 200)));
}

/// Whether `bytes` read as a picture.
bool isPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).canRead();
}

/// The failure of a pass whose files go a few at a time: the one of the earliest file, whichever ends first,
/// so that a pass that fails names the same file however the requests interleave.
class FirstFailure {
public:
    void keep(std::size_t index, BackendError error) {
        if (!m_failure || index < m_failure->first) m_failure.emplace(index, std::move(error));
    }
    explicit operator bool() const { return m_failure.has_value(); }
    const BackendError& operator*() const { return m_failure->second; }

private:
    std::optional<std::pair<std::size_t, BackendError>> m_failure;
};

}  // namespace

SyncResult<std::optional<QJsonObject>> SyncBackend::fetchRow(const QString& rowID, const QString& columns) {
    BackendRequest request;
    request.url = tableUrl(
        m_config, kTable, {{QStringLiteral("id"), QStringLiteral("eq.") + rowID}, {QStringLiteral("select"), columns}});
    const BackendReply reply = exchange(request);
    if (auto ok = checked(reply); !ok) return std::unexpected(ok.error());
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(rowUnreadable(
            {store::SyncPayloadFault::unreadable, QStringLiteral("not JSON: ") + parseError.errorString()}));
    if (!doc.isArray() || doc.array().isEmpty() || !doc.array().first().isObject()) return std::optional<QJsonObject>{};
    return std::optional<QJsonObject>{doc.array().first().toObject()};
}

namespace {

/// The row's "updated_at"; none when it is missing or unreadable.
std::optional<qint64> rowDateOf(const QJsonObject& row) {
    const QJsonValue date = row.value(QStringLiteral("updated_at"));
    return date.isString() ? parseRowDate(date.toString()) : std::nullopt;
}

/// The row's "updated_at" as text exactly as given; empty when it has none.
QString rowVersionOf(const QJsonObject& row) { return row.value(QStringLiteral("updated_at")).toString(); }

}  // namespace

SyncResult<std::optional<Remote>> SyncBackend::fetchRemote(const QString& rowID) {
    auto fetched = fetchRow(rowID, QStringLiteral("data,updated_at"));
    if (!fetched) return std::unexpected(fetched.error());
    if (!*fetched) return std::optional<Remote>{};
    const QJsonObject& row = **fetched;
    // A row without usable data or date counts as none, so the next push overwrites it.
    if (!row.contains(QStringLiteral("data")) || !row.value(QStringLiteral("data")).isObject())
        return std::optional<Remote>{};
    const std::optional<qint64> updatedAt = rowDateOf(row);
    if (!updatedAt) return std::optional<Remote>{};

    QJsonObject data = row.value(QStringLiteral("data")).toObject();
    RowLacks lacks{keysLacked(data.value(QStringLiteral("settings")).toObject()), listsLacked(data)};
    // A list the row lacks is no list emptied: it is read as none here, and the sync fills it in from this computer's.
    for (const std::string& list : lacks.lists) data.insert(QString::fromStdString(list), QJsonArray());
    const json::TextCuts cuts;
    auto payload = store::readSyncPayload(QJsonDocument(data).toJson(QJsonDocument::Compact));
    if (!payload) return std::unexpected(rowUnreadable(payload.error()));
    return std::optional<Remote>{Remote{std::move(*payload), *updatedAt, rowVersionOf(row), forcedMarkOf(data),
                                        std::move(lacks), store::shortenedTexts(cuts)}};
}

SyncResult<std::optional<QString>> SyncBackend::fetchRowVersion(const QString& rowID) {
    auto fetched = fetchRow(rowID, QStringLiteral("updated_at"));
    if (!fetched) return std::unexpected(fetched.error());
    return *fetched ? std::optional<QString>(rowVersionOf(**fetched)) : std::nullopt;
}

SyncResult<RowWritten> SyncBackend::writeRow(const QString& rowID, const SyncPayload& payload, qint64 updatedAtMs,
                                             const QString& writer, const std::optional<QString>& over,
                                             const std::optional<Date>& forcedAt) {
    const std::optional<QByteArray> bytes = syncBytes(payload);
    if (!bytes) return std::unexpected(syncError(0, QStringLiteral("The settings cannot be written as JSON")));
    const QJsonDocument data = QJsonDocument::fromJson(withForcedMark(*bytes, forcedAt));
    if (!data.isObject())
        return std::unexpected(syncError(0, QStringLiteral("The settings cannot be written as JSON")));
    QJsonObject body;
    if (!over) body.insert(QStringLiteral("id"), rowID);
    body.insert(QStringLiteral("data"), data.object());
    body.insert(QStringLiteral("updated_at"), formatRowDate(updatedAtMs));
    body.insert(QStringLiteral("updated_by"), writer);

    BackendRequest request;
    request.contentType = "application/json";
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!over) {
        // A plain insert: a row created by another computer since this one found none is refused, not replaced.
        request.method = "POST";
        request.url = tableUrl(m_config, kTable);
        request.prefer = "return=minimal";
        const BackendReply reply = exchange(request);
        if (reply.kind == BackendReply::Kind::Http && reply.status == 409) return RowWritten::rowMoved;
        if (auto ok = checked(reply); !ok) return std::unexpected(ok.error());
        return RowWritten::written;
    }
    // Only the copy read: the row with this id and exactly that date. The rows changed come back (only their
    // dates, not the whole catalogue again), and none means another computer wrote in between.
    QList<QPair<QString, QString>> filters{{QStringLiteral("id"), QStringLiteral("eq.") + rowID}};
    if (!over->isEmpty()) filters.append({QStringLiteral("updated_at"), QStringLiteral("eq.") + *over});
    filters.append({QStringLiteral("select"), QStringLiteral("updated_at")});
    request.method = "PATCH";
    request.url = tableUrl(m_config, kTable, filters);
    request.prefer = "return=representation";
    const BackendReply reply = exchange(request);
    if (auto ok = checked(reply); !ok) return std::unexpected(ok.error());
    const QJsonDocument changed = QJsonDocument::fromJson(reply.body);
    if (!changed.isArray())
        return std::unexpected(
            syncError(0, QStringLiteral("The backend's answer does not say whether the settings were written")));
    return changed.array().isEmpty() ? RowWritten::rowMoved : RowWritten::written;
}

SyncResult<std::optional<FolderListing>> SyncBackend::listFolder(const QString& folder, Listing busy) {
    FolderListing listing;
    // A service that ignores the offset would answer the first page for ever: a folder ends at the latest
    // when a page brings no new name.
    for (int offset = 0;; offset += kListingPageSize) {
        BackendRequest request;
        request.method = "POST";
        request.url = tableUrl(m_config, QStringLiteral("storage/v1/object/list/") + kBucket);
        request.contentType = "application/json";
        request.body = listingRequestBody(folder, offset);
        const BackendReply reply = exchange(request);
        if (reply.isTransportFailure()) return std::unexpected(networkError(reply));
        if (reply.isUnauthorized()) return std::unexpected(checked(reply).error());
        // A busy or failing service says nothing about the folder: only a service without listings counts as
        // one that cannot list it.
        const bool transient = reply.kind == BackendReply::Kind::Http &&
                               (reply.status >= 500 || reply.status == 429 || reply.status == 408);
        if (busy == Listing::busyFails && transient) return std::unexpected(checked(reply).error());
        if (!reply.isHttpSuccess()) return std::optional<FolderListing>{};
        const qsizetype before = listing.size();
        const std::optional<qsizetype> entries = readListingPage(reply.body, listing);
        if (!entries) return std::optional<FolderListing>{};
        if (*entries < kListingPageSize || listing.size() == before) return std::optional<FolderListing>{listing};
    }
}

SyncResult<std::optional<FolderListing>> SyncBackend::listingOf(const QString& folder, Listing busy,
                                                                Listings& unlisted) {
    if (const auto it = m_listings.constFind(folder); it != m_listings.cend()) return std::optional(*it);
    if (const auto it = unlisted.constFind(folder); it != unlisted.cend()) return *it;
    auto listing = listFolder(folder, busy);
    if (!listing) return std::unexpected(listing.error());
    // A folder read is kept for the operation; one that could not be read only for the pass.
    if (*listing)
        m_listings.insert(folder, **listing);
    else
        unlisted.insert(folder, std::nullopt);
    return std::move(*listing);
}

void SyncBackend::noteSent(const AssetRef& ref, const QByteArray& bytes) {
    const auto it = m_listings.find(ref.folder);
    if (it == m_listings.end()) return;
    it->insert(ref.fileName,
               ListedFile{bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()});
}

SyncResult<std::vector<SyncBackend::CutSuspect>> SyncBackend::cutSuspects(const std::vector<AssetRef>& refs,
                                                                          Listings& unlisted) {
    std::vector<CutSuspect> suspects;
    QSet<QString> looked;
    for (const AssetRef& ref : refs) {
        if (m_judged.contains(ref.key) || looked.contains(ref.key) || !platform::isPlainObjectName(ref.key)) continue;
        looked.insert(ref.key);
        const QFileInfo info(ref.localPath);
        if (!info.isFile()) continue;
        auto listing = listingOf(ref.folder, Listing::busyIsNone, unlisted);
        if (!listing) return std::unexpected(listing.error());
        if (!*listing) continue;
        // Only a longer object can be what the file here was cut from: anything else is judged at once.
        const auto it = (*listing)->constFind(ref.fileName);
        if (it == (*listing)->cend() || it->size <= info.size()) {
            m_judged.insert(ref.key);
            continue;
        }
        if (auto here = store::readWholeFile(ref.localPath)) suspects.push_back(CutSuspect{ref, std::move(*here)});
    }
    return suspects;
}

SyncResult<QSet<QString>> SyncBackend::mendCutCopies(const std::vector<AssetRef>& refs, Listings& unlisted,
                                                     AssetRecord* record) {
    auto found = cutSuspects(refs, unlisted);
    if (!found) return std::unexpected(found.error());
    const std::vector<CutSuspect>& suspects = *found;
    QSet<QString> cut;
    for (const CutSuspect& suspect : suspects) cut.insert(suspect.ref.key);
    StagedFiles whole;
    std::vector<std::pair<std::size_t, QByteArray>> received;
    std::optional<BackendError> unsaved;
    const bool done = exchangeAll(
        suspects.size(),
        [&](std::size_t index) -> Made {
            BackendRequest request;
            request.url = storageUrl(m_config, kBucket, suspects[index].ref.key);
            request.deadline = kStorageDeadline;
            return request;
        },
        [&](std::size_t index, const BackendRequest&, const BackendReply& reply) {
            const CutSuspect& suspect = suspects[index];
            // Without the object nothing can be told: the file waits, unsent, for the next operation.
            if (reply.kind != BackendReply::Kind::Http || reply.status != 200) return !reply.isUnauthorized();
            if (reply.body.size() <= suspect.here.size() || !reply.body.startsWith(suspect.here)) {
                // Another file under the same name, not a cut copy of it: this computer's own.
                cut.remove(suspect.ref.key);
                m_judged.insert(suspect.ref.key);
                return true;
            }
            if (suspect.ref.isImage && !isPicture(reply.body)) return true;
            if (auto written = whole.write(suspect.ref.localPath, reply.body, suspect.here); !written) {
                unsaved = fileNotSaved(suspect.ref.legacyKey, written.error());
                return false;
            }
            received.emplace_back(index, reply.body);
            return true;
        });
    if (!done) return std::unexpected(BackendError{QStringLiteral("Network"), -1, m_stop->why()});
    if (unsaved) return std::unexpected(*unsaved);
    if (whole.empty()) return cut;
    if (auto committed = whole.commit(); !committed)
        return std::unexpected(fileNotSaved(suspects[received.front().first].ref.legacyKey, committed.error()));
    for (const auto& [index, bytes] : received) {
        const AssetRef& ref = suspects[index].ref;
        platform::logLine(QStringLiteral("Corvane: ") + ref.legacyKey +
                          QStringLiteral(" here was cut short; it is received again whole"));
        // Put in place, or a file the person put there meanwhile kept the name: no cut copy is there either way.
        cut.remove(ref.key);
        m_judged.insert(ref.key);
        if (const auto now = store::readWholeFile(ref.localPath); record && now && *now == bytes)
            record->note(ref.key, bytes);
    }
    return cut;
}

SyncResult<void> SyncBackend::uploadAssets(const QString& userId, const SyncPayload& payload, AssetRecord* record,
                                           Upload which, QStringList* unsendable, QHash<QString, int>* refused) {
    const std::optional<QString> account = accountFolder(userId);
    if (!account) return std::unexpected(syncError(0, QStringLiteral("No account to sync files for")));
    // A copy cut short here is made whole from the bucket, never sent over the whole one.
    const std::vector<AssetRef> refs = assetRefs(payload, *account);
    Listings unlisted;
    auto cut = mendCutCopies(refs, unlisted, record);
    if (!cut) return std::unexpected(cut.error());
    const auto readFile = [](const AssetRef& ref) -> std::expected<QByteArray, BackendError> {
        QFile file(ref.localPath);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError)
            return std::unexpected(fileNotRead(ref.legacyKey, file.errorString()));
        return bytes;
    };
    // First which files go: each key folder's listing read when a file of that folder is first looked at
    // (none when it cannot be listed). Each key goes once, however often the settings name it.
    QSet<QString> planned;
    std::vector<AssetRef> sending;
    for (const AssetRef& ref : refs) {
        if (planned.contains(ref.key) || !QFileInfo::exists(ref.localPath) || cut->contains(ref.key)) continue;
        // The storage refuses such a name, and a refusal would end the pass before every file after it. The
        // store gives the files it imports names the storage takes, and gives such a file one as an operation
        // starts; this one kept its name (it could not be given another), and the caller names it.
        if (!platform::isPlainObjectName(ref.key)) {
            platform::logLine(QStringLiteral("Corvane: upload skipped: ") + ref.legacyKey +
                              QStringLiteral(" has a name the server does not take"));
            if (unsendable && !unsendable->contains(ref.legacyKey)) unsendable->append(ref.legacyKey);
            planned.insert(ref.key);
            continue;
        }
        if (which == Upload::changed) {
            auto listed = listingOf(ref.folder, Listing::busyIsNone, unlisted);
            if (!listed) return std::unexpected(listed.error());
            if (const std::optional<FolderListing>& listing = *listed) {
                auto bytes = readFile(ref);
                if (!bytes) return std::unexpected(bytes.error());
                const auto it = listing->constFind(ref.fileName);
                const std::optional<bool> same =
                    it == listing->cend() ? std::optional<bool>(false) : listedAs(*it, *bytes);
                // Where the listing cannot tell (no MD5), what this computer last sent or fetched decides.
                if (same.value_or(record && record->holds(ref.key, *bytes))) continue;
            }
        }
        planned.insert(ref.key);
        sending.push_back(ref);
    }
    // Then the files go, a few at a time, each read as it is sent.
    FirstFailure failure;
    int sent = 0;
    const int total = int(sending.size());
    const bool whole = exchangeAll(
        sending.size(),
        [&](std::size_t index) -> Made {
            const AssetRef& ref = sending[index];
            auto bytes = readFile(ref);
            if (!bytes) {
                failure.keep(index, bytes.error());
                return std::unexpected(bytes.error());
            }
            BackendRequest request;
            request.method = "POST";
            request.url = storageUrl(m_config, kBucket, ref.key);
            request.deadline = kStorageDeadline;
            request.contentType = ref.mime;
            request.upsert = true;
            request.body = std::move(*bytes);
            return request;
        },
        [&](std::size_t index, const BackendRequest& request, const BackendReply& reply) {
            if (auto ok = checked(reply); !ok) {
                BackendError why = uploadRefused(sending[index].legacyKey, ok.error());
                if (refused && refusesTheFile(why)) {
                    platform::logLine(QStringLiteral("Corvane: upload refused: ") + sending[index].legacyKey +
                                      QStringLiteral(" (%1)").arg(ok.error().code));
                    refused->insert(sending[index].legacyKey, ok.error().code);
                    reportProgress(++sent, total);
                    return true;
                }
                failure.keep(index, std::move(why));
                return false;
            }
            if (record) record->note(sending[index].key, request.body);
            noteSent(sending[index], request.body);
            reportProgress(++sent, total);
            return true;
        });
    if (failure) return std::unexpected(*failure);
    if (!whole) return std::unexpected(BackendError{QStringLiteral("Network"), -1, m_stop->why()});
    return {};
}

SyncResult<void> SyncBackend::downloadAssets(const QString& userId, const SyncPayload& payload, AssetRecord* record,
                                             QHash<QString, BackendError>* undelivered) {
    const std::optional<QString> account = accountFolder(userId);
    if (!account) return std::unexpected(syncError(0, QStringLiteral("No account to sync files for")));
    // Files already here are never replaced, unless cut short (below); each is fetched once however often the
    // settings name it.
    const std::vector<AssetRef> refs = assetRefs(payload, *account);
    std::vector<AssetRef> missing;
    QSet<QString> wanted;
    for (const AssetRef& ref : refs)
        if (!QFileInfo::exists(ref.localPath) && !wanted.contains(ref.localPath)) {
            wanted.insert(ref.localPath);
            missing.push_back(ref);
        }
    // Only what the bucket holds is asked for: each folder a missing file would come from is listed first (the
    // account's, and for a file not there, the folder of its legacy name), and a file in neither listing is
    // absent without a request. A folder the service cannot list at all is asked file by file.
    Listings unlisted;
    const auto listed = [&](const QString& folder, const QString& name) -> SyncResult<std::optional<bool>> {
        auto listing = listingOf(folder, Listing::busyFails, unlisted);
        if (!listing) return std::unexpected(listing.error());
        return *listing ? std::optional<bool>((*listing)->contains(name)) : std::nullopt;
    };
    const auto legacyFolder = [](const AssetRef& ref) { return ref.legacyKey.section(QLatin1Char('/'), 0, -2); };
    std::vector<std::size_t> own;
    std::vector<bool> ownMayHold(missing.size(), false), legacyMayHold(missing.size(), true);
    for (std::size_t index = 0; index < missing.size(); ++index) {
        const AssetRef& ref = missing[index];
        auto inOwn = listed(ref.folder, ref.fileName);
        if (!inOwn) return std::unexpected(inOwn.error());
        if (inOwn->value_or(true)) {
            own.push_back(index);
            ownMayHold[index] = true;
        }
        if (inOwn->value_or(false)) continue;
        auto inLegacy = listed(legacyFolder(ref), ref.fileName);
        if (!inLegacy) return std::unexpected(inLegacy.error());
        legacyMayHold[index] = inLegacy->value_or(true);
    }
    // The files here that are copies cut short are received again whole, from the listings read so far.
    if (auto cut = mendCutCopies(refs, unlisted, record); !cut) return std::unexpected(cut.error());
    StagedFiles received;
    std::vector<std::pair<AssetRef, QByteArray>> toNote;
    // What the server did not give, and what ended the pass: the latter is told first, for it may be trouble
    // here (a full disk) rather than the server's.
    FirstFailure failure, ending;
    const auto notDelivered = [&](std::size_t index, const BackendError& error) {
        failure.keep(index, error);
        if (undelivered && !undelivered->contains(missing[index].legacyKey))
            undelivered->insert(missing[index].legacyKey, error);
    };
    int fetched = 0;
    int total = 0;
    for (std::size_t index = 0; index < missing.size(); ++index)
        if (ownMayHold[index] || legacyMayHold[index]) ++total;
    // Keeps the answer when it is the file, and skips the file when the answer says it is not there. Anything
    // else (a busy or failing service, a refusal, a cut answer) says nothing about the file, and taking it for
    // absent would let the settings drop what names it: the pass fails with it. An answer the server gave
    // about this one file lets the pass go on to the next, so that one picture the server cannot give never
    // holds up the rest; false when the failure ends the pass (no answer at all, which may take a minute a
    // file, a refused sign-in, or a file that cannot be saved here).
    const auto take = [&](std::size_t index, const AssetRef& ref, const BackendReply& reply, bool legacy) {
        const bool absent = saysNotFound(reply);
        if (!absent && !(reply.kind == BackendReply::Kind::Http && reply.status == 200)) {
            if (reply.isUnauthorized()) {
                ending.keep(index, receiveFailure(ref, reply));
                return false;
            }
            notDelivered(index, receiveFailure(ref, reply));
            if (reply.kind != BackendReply::Kind::Http) {
                ending.keep(index, receiveFailure(ref, reply));
                return false;
            }
            reportProgress(++fetched, total);
            return true;
        }
        reportProgress(++fetched, total);
        if (absent) return true;
        if (ref.isImage && !isPicture(reply.body)) {
            notDelivered(index, fileNotAPicture(ref.legacyKey));
            return true;
        }
        if (auto written = received.write(ref.localPath, reply.body); !written) {
            ending.keep(index, fileNotSaved(ref.legacyKey, written.error()));
            return false;
        }
        if (record && !legacy) toNote.emplace_back(ref, reply.body);
        return true;
    };
    const auto fetch = [this](const QString& key) -> Made {
        BackendRequest request;
        request.url = storageUrl(m_config, kBucket, key);
        request.deadline = kStorageDeadline;
        return request;
    };
    // Not in the account's folder yet: a computer that has not pushed since names carried the account left
    // it under its old name, asked for in a second round. Only a file not there either is skipped.
    std::vector<std::size_t> legacy;
    for (std::size_t index = 0; index < missing.size(); ++index)
        if (!ownMayHold[index] && legacyMayHold[index]) legacy.push_back(index);
    bool whole = exchangeAll(
        own.size(), [&](std::size_t i) { return fetch(missing[own[i]].key); },
        [&](std::size_t i, const BackendRequest&, const BackendReply& reply) {
            const std::size_t index = own[i];
            if (!saysNotFound(reply)) return take(index, missing[index], reply, false);
            if (legacyMayHold[index])
                legacy.push_back(index);
            else
                reportProgress(++fetched, total);
            return true;
        });
    if (whole && !ending) {
        std::sort(legacy.begin(), legacy.end());
        whole = exchangeAll(
            legacy.size(), [&](std::size_t i) { return fetch(missing[legacy[i]].legacyKey); },
            [&](std::size_t i, const BackendRequest&, const BackendReply& reply) {
                return take(legacy[i], missing[legacy[i]], reply, true);
            });
    }
    // A stopped pass keeps nothing; a failed one keeps the files received whole before the failure ended it.
    if (!whole) return std::unexpected(BackendError{QStringLiteral("Network"), -1, m_stop->why()});
    if (!received.empty()) {
        if (auto committed = received.commit(); !committed)
            return std::unexpected(fileNotSaved(QStringLiteral("The received files"), committed.error()));
        for (const auto& [ref, bytes] : toNote) record->note(ref.key, bytes);
    }
    if (ending) return std::unexpected(*ending);
    if (failure) return std::unexpected(*failure);
    return {};
}

}  // namespace corvane::services::sync
