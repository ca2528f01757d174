#include "services/sync/SyncBackend.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "services/sync/AssetRecord.h"
#include "services/sync/SettingsMerge.h"
#include "store/core/AtomicFile.h"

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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>

namespace corvane::services::sync {

using store::SyncPayload;

namespace {

const QString kTable = QStringLiteral("rest/v1/velmoraviewer_settings");
const QString kBucket = QStringLiteral("velmoraviewer-assets");

BackendError syncError(int code, QString description) {
    return BackendError{QString::fromLatin1(kSyncDomain), code, std::move(description)};
}

struct Kind {
    QString folder;
    QString keyFolder;
    bool images;
};

void append(std::vector<AssetRef>& refs, const std::optional<QString>& stored, const Kind& kind,
            const QString& account) {
    if (!stored || stored->isEmpty()) return;
    // Only the last component counts, and only inside this computer's folder of its kind.
    const std::optional<QString> name = platform::bareName(*stored);
    if (!name) return;
    const QString local = kind.folder + QLatin1Char('/') + *name;
    if (!platform::isInsideFolder(local, kind.folder)) return;
    const QString folder = account + QLatin1Char('/') + kind.keyFolder;
    refs.push_back(AssetRef{local, folder + QLatin1Char('/') + *name, folder, *name,
                            kind.keyFolder + QLatin1Char('/') + *name, mimeType(*name), kind.images});
}

std::optional<QString> optionalText(const QString& text) { return text; }

}  // namespace

QByteArray mimeType(const QString& fileName) {
    const QString ext = platform::extensionOf(fileName).toLower();
    if (ext == u"jpg" || ext == u"jpeg") return "image/jpeg";
    if (ext == u"png") return "image/png";
    if (ext == u"pdf") return "application/pdf";
    if (ext == u"m4a") return "audio/mp4";
    if (ext == u"mp3") return "audio/mpeg";
    if (ext == u"wav") return "audio/wav";
    if (ext == u"aif" || ext == u"aiff") return "audio/aiff";
    return "application/octet-stream";
}

std::optional<QString> accountFolder(const QString& userId) {
    const std::optional<QString> name = platform::bareName(userId);
    if (!name || *name != userId) return std::nullopt;
    // Only a UUID changes: another id is a name of its own, whose letters may matter.
    const QUuid uuid(userId);
    if (!uuid.isNull() && userId.size() == 36) return userId.toUpper();
    return userId;
}

std::vector<AssetRef> assetRefs(const SyncPayload& payload, const QString& account) {
    using platform::DataFolders;
    const Kind music{DataFolders::musicFolder(), QStringLiteral("music"), false};
    // The no-photo slide may be a PDF: branding files are not all images.
    const Kind branding{DataFolders::brandingFolder(), QStringLiteral("branding"), false};
    const Kind frames{DataFolders::framesFolder(), QStringLiteral("frames"), true};
    const Kind rooms{DataFolders::roomsFolder(), QStringLiteral("rooms"), true};
    const Kind textures{DataFolders::albumSwatchesFolder(), QStringLiteral("albumswatches"), true};
    const AppSettings& s = payload.settings;
    std::vector<AssetRef> refs;
    append(refs, s.musicPath, music, account);
    for (const MusicTrack& t : s.musicTracks) append(refs, optionalText(t.filename), music, account);
    append(refs, s.logoPath, branding, account);
    append(refs, s.noPhotoSlidePath, branding, account);
    for (const WelcomeSlide& slide : s.welcomeSlides) append(refs, slide.imageFilename, branding, account);
    for (const PrintBoxType& box : s.printBoxTypes) append(refs, box.logoPath, branding, account);
    append(refs, s.welcomeMusicPath, music, account);
    for (const FrameStyle& f : payload.frames) append(refs, optionalText(f.swatchPath), frames, account);
    for (const RoomScene& r : s.roomScenes) append(refs, optionalText(r.filename), rooms, account);
    for (const AlbumColour& c : s.albumColours) append(refs, optionalText(c.texture), textures, account);
    for (const AlbumColour& c : s.ribbonColours) append(refs, optionalText(c.texture), textures, account);
    return refs;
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

void TransferStop::stop() {
    QMutexLocker lock(&m_mutex);
    m_stopped = true;
    // Queued to the loop's own thread; a loop that has already returned is gone, and so is the call.
    if (m_waiting) QMetaObject::invokeMethod(m_waiting, &QEventLoop::quit, Qt::QueuedConnection);
}

bool TransferStop::stopped() const {
    QMutexLocker lock(&m_mutex);
    return m_stopped;
}

void TransferStop::wait(QEventLoop& loop) {
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopped) return;
        m_waiting = &loop;
    }
    loop.exec();
    QMutexLocker lock(&m_mutex);
    m_waiting = nullptr;
}

namespace {

const QString kStoppedText = QStringLiteral("Sync stopped: Corvane View is closing");

}  // namespace

BackendReply SyncBackend::sendOnce(const BackendRequest& request) {
    if (m_stop && m_stop->stopped()) {
        BackendReply stopped;
        stopped.transportError = kStoppedText;
        return stopped;
    }
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    BackendRequest bounded = request;
    bounded.maxAnswerBytes = m_maxAssetBytes;
    std::unique_ptr<QNetworkReply> reply(startRequest(*m_network, m_config, bounded));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        if (m_stop)
            m_stop->wait(loop);
        else
            loop.exec();
    }
    stopReply(*reply, kStoppedText);
    return readReply(*reply);
}

BackendReply SyncBackend::exchange(BackendRequest request) {
    if (m_signedOut) {
        BackendReply refused;
        refused.kind = BackendReply::Kind::Http;
        refused.status = 401;
        return refused;
    }
    // Asked for once and kept until the backend refuses it: asking means a call on the main thread, and a
    // pass over a thousand files would make a thousand of them.
    if (m_token.isEmpty() && m_credentials.accessToken) m_token = m_credentials.accessToken();
    request.bearer = m_token;
    BackendReply reply = sendOnce(request);
    if (reply.kind != BackendReply::Kind::Http || reply.status != 401) return reply;
    if (!m_credentials.renew || !m_credentials.renew()) {
        m_signedOut = true;
        return reply;
    }
    m_token = m_credentials.accessToken();
    request.bearer = m_token;
    reply = sendOnce(request);
    if (reply.kind == BackendReply::Kind::Http && reply.status == 401) m_signedOut = true;
    return reply;
}

namespace {

/// The status check, with a refused sign-in told as such (the body would only repeat the backend's words).
SyncResult<void> checked(const BackendReply& reply) {
    if (reply.kind == BackendReply::Kind::Http && reply.status == 401)
        return std::unexpected(syncError(401, QStringLiteral("Signed out: sign in again to sync settings")));
    auto ok = checkStatus(reply, QString::fromLatin1(kSyncDomain));
    if (!ok) return std::unexpected(ok.error());
    return {};
}

}  // namespace

SyncResult<std::optional<Remote>> SyncBackend::fetchRemote(const QString& rowID) {
    BackendRequest request;
    request.url = tableUrl(m_config, kTable,
                           {{QStringLiteral("id"), QStringLiteral("eq.") + rowID},
                            {QStringLiteral("select"), QStringLiteral("data,updated_at")}});
    const BackendReply reply = exchange(request);
    if (auto ok = checked(reply); !ok) return std::unexpected(ok.error());

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(
            syncError(0, QStringLiteral("The settings row is not JSON: ") + parseError.errorString()));
    if (!doc.isArray() || doc.array().isEmpty() || !doc.array().first().isObject()) return std::optional<Remote>{};
    const QJsonObject row = doc.array().first().toObject();
    // A row without usable data or date counts as none, so the next push overwrites it.
    if (!row.contains(QStringLiteral("data")) || !row.value(QStringLiteral("data")).isObject())
        return std::optional<Remote>{};
    const QJsonValue date = row.value(QStringLiteral("updated_at"));
    if (!date.isString()) return std::optional<Remote>{};
    const std::optional<qint64> updatedAt = parseRowDate(date.toString());
    if (!updatedAt) return std::optional<Remote>{};

    const QByteArray data = QJsonDocument(row.value(QStringLiteral("data")).toObject()).toJson(QJsonDocument::Compact);
    auto payload = json::parse<SyncPayload>(data);
    if (!payload)
        return std::unexpected(
            syncError(0, QStringLiteral("The settings row cannot be read: ") + payload.error().text()));
    return std::optional<Remote>{Remote{std::move(*payload), *updatedAt}};
}

SyncResult<void> SyncBackend::upsertRemote(const QString& rowID, const SyncPayload& payload, qint64 updatedAtMs,
                                           const QString& writer) {
    const std::optional<QByteArray> bytes = syncBytes(payload);
    if (!bytes) return std::unexpected(syncError(0, QStringLiteral("The settings cannot be written as JSON")));
    const QJsonDocument data = QJsonDocument::fromJson(*bytes);
    if (!data.isObject())
        return std::unexpected(syncError(0, QStringLiteral("The settings cannot be written as JSON")));
    QJsonObject body;
    body.insert(QStringLiteral("id"), rowID);
    body.insert(QStringLiteral("data"), data.object());
    body.insert(QStringLiteral("updated_at"), formatRowDate(updatedAtMs));
    body.insert(QStringLiteral("updated_by"), writer);

    BackendRequest request;
    request.method = "POST";
    request.url = tableUrl(m_config, kTable);
    request.contentType = "application/json";
    request.prefer = "resolution=merge-duplicates,return=minimal";
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return checked(exchange(request));
}

SyncResult<std::optional<FolderListing>> SyncBackend::listFolder(const QString& folder) {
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
        if (reply.isTransportFailure())
            return std::unexpected(BackendError{QStringLiteral("Network"), -1, reply.transportError});
        if (reply.kind == BackendReply::Kind::Http && reply.status == 401)
            return std::unexpected(checked(reply).error());
        if (!reply.isHttpSuccess()) return std::optional<FolderListing>{};
        const qsizetype before = listing.size();
        const std::optional<qsizetype> entries = readListingPage(reply.body, listing);
        if (!entries) return std::optional<FolderListing>{};
        if (*entries < kListingPageSize || listing.size() == before) return std::optional<FolderListing>{listing};
    }
}

SyncResult<void> SyncBackend::uploadAssets(const QString& userId, const SyncPayload& payload, AssetRecord* record,
                                           Upload which) {
    const std::optional<QString> account = accountFolder(userId);
    if (!account) return std::unexpected(syncError(0, QStringLiteral("No account to sync files for")));
    // Each key folder's listing, read when a file of that folder is first looked at; none when it cannot be
    // listed.
    QHash<QString, std::optional<FolderListing>> listings;
    for (const AssetRef& ref : assetRefs(payload, *account)) {
        QFile file(ref.localPath);
        if (!file.exists()) continue;
        BackendRequest request;
        if (file.open(QIODevice::ReadOnly)) request.body = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError)
            return std::unexpected(
                syncError(0, QStringLiteral("Cannot read ") + ref.key + QStringLiteral(": ") + file.errorString()));
        std::optional<FolderListing>* listing = nullptr;
        if (which == Upload::changed) {
            if (!listings.contains(ref.folder)) {
                auto listed = listFolder(ref.folder);
                if (!listed) return std::unexpected(listed.error());
                listings.insert(ref.folder, std::move(*listed));
            }
            listing = &listings[ref.folder];
            if (*listing) {
                const auto it = (*listing)->constFind(ref.fileName);
                const std::optional<bool> same =
                    it == (*listing)->cend() ? std::optional<bool>(false) : listedAs(*it, request.body);
                // Where the listing cannot tell (no MD5), what this computer last sent or fetched decides.
                if (same.value_or(record && record->holds(ref.key, request.body))) continue;
            }
        }
        request.method = "POST";
        request.url = storageUrl(m_config, kBucket, ref.key);
        request.deadline = kStorageDeadline;
        request.contentType = ref.mime;
        request.upsert = true;
        if (auto ok = checked(exchange(request)); !ok) return ok;
        if (record) record->note(ref.key, request.body);
        // The same file named twice in one pass goes once.
        if (listing && *listing)
            (*listing)->insert(ref.fileName,
                               ListedFile{request.body.size(),
                                          QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex()});
    }
    return {};
}

SyncResult<void> SyncBackend::downloadAssets(const QString& userId, const SyncPayload& payload, AssetRecord* record) {
    const std::optional<QString> account = accountFolder(userId);
    if (!account) return std::unexpected(syncError(0, QStringLiteral("No account to sync files for")));
    const auto fetch = [this](const QString& key) {
        BackendRequest request;
        request.url = storageUrl(m_config, kBucket, key);
        request.deadline = kStorageDeadline;
        return exchange(request);
    };
    for (const AssetRef& ref : assetRefs(payload, *account)) {
        // Files already here are never replaced.
        if (QFileInfo::exists(ref.localPath)) continue;
        BackendReply reply = fetch(ref.key);
        bool legacy = false;
        if (reply.kind == BackendReply::Kind::Http && reply.status != 200 && reply.status != 401) {
            // Not in the account's folder yet: a computer that has not pushed since names carried the account
            // left it under its old name.
            reply = fetch(ref.legacyKey);
            legacy = true;
        }
        if (reply.isTransportFailure())
            return std::unexpected(BackendError{QStringLiteral("Network"), -1, reply.transportError});
        if (reply.kind == BackendReply::Kind::Http && reply.status == 401) return checked(reply);
        if (reply.kind != BackendReply::Kind::Http || reply.status != 200) continue;
        if (ref.isImage) {
            QBuffer buffer;
            buffer.setData(reply.body);
            QImageReader reader(&buffer);
            if (!reader.canRead())
                return std::unexpected(syncError(
                    0, QStringLiteral("The downloaded file ") + ref.key + QStringLiteral(" is not an image")));
        }
        QDir().mkpath(QFileInfo(ref.localPath).absolutePath());
        if (auto written = store::writeFileAtomically(ref.localPath, reply.body); !written)
            return std::unexpected(
                syncError(0, QStringLiteral("Cannot write ") + ref.key + QStringLiteral(": ") + written.error()));
        if (record && !legacy) record->note(ref.key, reply.body);
    }
    return {};
}

}  // namespace corvane::services::sync
