#include "store/folio/FolioReader.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/ShortenedTexts.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/FolioRecordBound.h"
#include "store/folio/FolioRecordMeasure.h"
#include "store/folio/ReadOnlyFile.h"
#include "store/photos/MissingDisplayCopies.h"

#include <QFileInfo>
#include <QSet>

namespace corvane::store {
namespace {

using folio::ArchiveError;
using folio::ArchiveFailure;

/// The record of a Folio file (its text, `member` of the archive or empty for a plain-JSON file), measured before
/// it is built: one that would take more to write than a Folio file can hold is refused before any of it is
/// built, so that what is opened can be saved, and the memory an open takes stays within what a saved Folio's
/// takes. `notJson`: the kind of failure for text that is no JSON.
std::expected<void, ArchiveFailure> measureRecord(const QByteArray& text, folio::RecordPaths paths,
                                                  const QString& member, ArchiveError notJson) {
    const std::int64_t limit = folio::ArchiveLimits{}.manifestMaxBytes;
    const auto measured = folio::measureFolioRecord(text, paths, limit);
    if (measured) return {};
    using Kind = folio::RecordMeasureFailure::Kind;
    switch (measured.error().kind) {
        case Kind::notJson:
            return std::unexpected(ArchiveFailure::of(notJson, member, measured.error().error.text()));
        case Kind::notFolio:
            return std::unexpected(ArchiveFailure::of(ArchiveError::notAFolio, member, measured.error().error.text()));
        case Kind::tooLarge:
            break;
    }
    ArchiveFailure failure = ArchiveFailure::of(ArchiveError::recordTooLarge, member,
                                                QStringLiteral("the record takes more than %1 bytes").arg(limit));
    failure.limit = limit;
    return std::unexpected(std::move(failure));
}

/// How a record was held to what a Folio file can hold.
enum class Held {
    bounded,   ///< its text bounds it within: it was not measured
    measured,  ///< measured, and within
};

/// Holds the record to what a Folio file can hold, as measureRecord does: a record whose text alone bounds it
/// within that (as a Folio the application wrote does) is not measured, so that opening it reads its text once
/// more rather than building it twice. A record built from such text that does not read is measured after all
/// (recordFailure), so that it is refused for the same reason as any other.
std::expected<Held, ArchiveFailure> holdRecord(const QByteArray& text, folio::RecordPaths paths, const QString& member,
                                               ArchiveError notJson) {
    if (const auto bound = folio::folioRecordBound(text, paths);
        bound && *bound <= folio::ArchiveLimits{}.manifestMaxBytes)
        return Held::bounded;
    if (auto measured = measureRecord(text, paths, member, notJson); !measured)
        return std::unexpected(measured.error());
    return Held::measured;
}

/// Why a record held as `held` is refused when building it failed with `built`: the measure's reason, when it finds
/// one, as for a record that was measured first.
ArchiveFailure recordFailure(Held held, ArchiveFailure built, const QByteArray& text, folio::RecordPaths paths,
                             const QString& member, ArchiveError notJson) {
    if (held == Held::bounded)
        if (auto measured = measureRecord(text, paths, member, notJson); !measured) return measured.error();
    return built;
}

/// The older Folio file: the record itself, as JSON, no larger than a manifest that carries nothing may be,
/// with every path that leaves the data folder counting as a missing file.
std::expected<OpenedFolio, ArchiveFailure> readPlainFolio(const QString& path) {
    auto file = folio::ReadOnlyFile::open(path);
    if (!file) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, file.error()));
    const std::int64_t limit = folio::ArchiveLimits{}.manifestLimit(0);
    if (file->size() > std::uint64_t(limit))
        return std::unexpected(ArchiveFailure::tooLargeFor({}, std::int64_t(file->size()), limit));
    QByteArray bytes(qsizetype(file->size()), Qt::Uninitialized);
    auto got = file->read(bytes.data(), std::size_t(bytes.size()));
    if (!got) return std::unexpected(ArchiveFailure::of(ArchiveError::notAFile, {}, got.error()));
    bytes.truncate(qsizetype(*got));
    constexpr auto paths = folio::RecordPaths::keptInDataFolder;
    const auto held = holdRecord(bytes, paths, {}, ArchiveError::notAnArchive);
    if (!held) return std::unexpected(held.error());
    const auto refused = [&](ArchiveError error, const json::Error& why) {
        return std::unexpected(recordFailure(*held, ArchiveFailure::of(error, {}, why.text()), bytes, paths, {},
                                             ArchiveError::notAnArchive));
    };
    // Text that is no JSON at all is some other kind of file; JSON that is no Folio record says where it fails.
    const auto value = json::parseText(bytes);
    if (!value) return refused(ArchiveError::notAnArchive, value.error());
    const json::TextCuts cuts;
    auto record = json::decode<FolioData>(*value);
    if (!record) return refused(ArchiveError::notAFolio, record.error());
    folio::keepPathsInDataFolder(*record);
    return OpenedFolio{std::move(*record), {}, {}, shortenedTexts(cuts)};
}

/// Makes again, from their originals, the display copies of the photos `exists` does not find.
std::expected<RemadeDisplayCopies, ArchiveFailure> remakeMissing(FolioData& folio,
                                                                 const std::function<bool(const QString&)>& exists,
                                                                 int displayMaxDimension, jobs::Job* job) {
    auto remade =
        remakeMissingDisplayCopies(folio.items, exists, displayMaxDimension, platform::DataFolders::cacheFolder(), job);
    if (!remade) return std::unexpected(ArchiveFailure::of(ArchiveError::canceled, {}, {}));
    return std::move(*remade);
}

std::expected<OpenedFolio, ArchiveFailure> readFolio(const QString& path, int displayMaxDimension, jobs::Job* job) {
    const auto isFile = [](const QString& file) { return QFileInfo(file).isFile(); };
    auto archive = folio::FolioArchiveReader::open(path);
    if (!archive) {
        // An older Folio file is the record itself; a zip without a manifest is not one either, and fails there.
        if (archive.error().error != ArchiveError::notAnArchive && archive.error().error != ArchiveError::noManifest)
            return std::unexpected(archive.error());
        auto plain = readPlainFolio(path);
        if (!plain) return std::unexpected(plain.error());
        auto remade = remakeMissing(plain->folio, isFile, displayMaxDimension, job);
        if (!remade) return std::unexpected(remade.error());
        plain->unreadablePhotos = std::move(remade->unreadable);
        return plain;
    }
    const QString manifestName = QString::fromLatin1(folio::kManifestMember);
    const QByteArray& text = (*archive)->manifest();
    constexpr auto paths = folio::RecordPaths::relinked;
    const auto held = holdRecord(text, paths, manifestName, ArchiveError::notAFolio);
    if (!held) return std::unexpected(held.error());
    const json::TextCuts cuts;
    auto manifest = json::parse<FolioData>(text);
    if (!manifest)
        return std::unexpected(
            recordFailure(*held, ArchiveFailure::of(ArchiveError::notAFolio, manifestName, manifest.error().text()),
                          text, paths, manifestName, ArchiveError::notAFolio));
    FolioData folio = std::move(*manifest);
    const std::vector<folio::AssetExtraction> plan = folio::relinkFolio(folio);
    // Relinked paths name their file in this computer's folders: there once the archive's copy is unpacked
    // into it, or already.
    const folio::FolioArchiveReader& reader = **archive;
    QSet<QString> unpacked;
    for (const folio::AssetExtraction& asset : plan)
        if (reader.hasAsset(asset.name)) unpacked.insert(asset.target);
    const auto willExist = [&unpacked, &isFile](const QString& file) {
        return unpacked.contains(file) || isFile(file);
    };
    // Made before anything is unpacked, so that a file that cannot be opened leaves nothing of it behind.
    auto remade = remakeMissing(folio, willExist, displayMaxDimension, job);
    if (!remade) return std::unexpected(remade.error());
    if (auto unpacked = reader.extract(plan, job); !unpacked) {
        remade->discard();
        return std::unexpected(unpacked.error());
    }
    return OpenedFolio{std::move(folio), {}, std::move(remade->unreadable), shortenedTexts(cuts)};
}

}  // namespace

std::expected<OpenedFolio, ArchiveFailure> readFolioPackage(const QString& path, int displayMaxDimension,
                                                            jobs::Job* job) {
    auto opened = readFolio(path, displayMaxDimension, job);
    if (!opened) {
        if (opened.error().error != ArchiveError::canceled)
            platform::logLine(QStringLiteral("Corvane: openFolio failed: ") + QFileInfo(path).fileName() +
                              QStringLiteral(": ") + opened.error().detail);
        return std::unexpected(opened.error());
    }
    opened->modified = QFileInfo(path).lastModified();
    return opened;
}

namespace {

/// Reads a record's text to its end without building it, keeping only the value of the record's own key `key`
/// (the last one, as a parse of the whole record keeps): what a start needs of a Folio file, at the cost of
/// reading its text once.
class TopLevelValue {
public:
    explicit TopLevelValue(std::string_view key) : m_key(key) {}

    bool null() {
        return scalar([] { return json::Value(nullptr); });
    }
    bool boolean(bool value) {
        return scalar([value] { return json::Value(value); });
    }
    bool number_integer(json::Value::number_integer_t value) {
        return scalar([value] { return json::Value(value); });
    }
    bool number_unsigned(json::Value::number_unsigned_t value) {
        return scalar([value] { return json::Value(value); });
    }
    bool number_float(json::Value::number_float_t value, const json::Value::string_t&) {
        return scalar([value] { return json::Value(value); });
    }
    bool string(json::Value::string_t& value) {
        return scalar([&value] { return json::Value(std::move(value)); });
    }
    bool binary(json::Value::binary_t& value) {
        return scalar([&value] { return json::Value::binary(std::move(value)); });
    }
    bool key(json::Value::string_t& key) {
        if (m_depth == 1) m_taking = key == m_key;
        if (!m_open.empty()) m_pendingKey = std::move(key);
        return true;
    }
    bool start_object(std::size_t) { return open(json::Value::object()); }
    bool start_array(std::size_t) { return open(json::Value::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    /// The record was an object: it holds the key or not.
    bool wasObject() const { return m_rootIsObject; }
    /// The key's value, when the record holds the key.
    const std::optional<json::Value>& value() const { return m_value; }

private:
    /// Places `value` inside the value being taken (as a parse places it), or returns it as the key's own.
    json::Value* place(json::Value&& value) {
        if (m_open.empty()) {
            m_value = std::move(value);
            return &*m_value;
        }
        json::Value& inside = *m_open.back();
        if (inside.is_array()) {
            inside.push_back(std::move(value));
            return &inside.back();
        }
        json::Value& slot = inside[m_pendingKey];
        slot = std::move(value);
        return &slot;
    }
    /// Places the value `make` makes when it belongs to the key's value; makes nothing of the rest.
    template <class Make>
    bool scalar(Make make) {
        if (taking()) place(make());
        return true;
    }
    bool open(json::Value&& container) {
        // Text nesting deeper than any record does is no record, and records no revision.
        if (m_depth >= json::kDeepestNesting) return false;
        if (m_depth == 0) m_rootIsObject = container.is_object();
        if (taking()) m_open.push_back(place(std::move(container)));
        ++m_depth;
        return true;
    }
    bool close() {
        --m_depth;
        if (!m_open.empty()) m_open.pop_back();
        return true;
    }
    /// Whether the value read now belongs to the key's value.
    bool taking() const { return m_rootIsObject && m_taking && m_depth >= 1; }

    std::string_view m_key;
    int m_depth = 0;
    bool m_rootIsObject = false;
    bool m_taking = false;
    std::string m_pendingKey;
    std::vector<json::Value*> m_open;
    std::optional<json::Value> m_value;
};

}  // namespace

std::optional<FolioRevision> readFolioRevision(const QString& path) {
    auto archive = folio::FolioArchiveReader::open(path);
    if (!archive) return std::nullopt;
    const QByteArray& manifest = (*archive)->manifest();
    TopLevelValue revision("revision");
    // Text that is no JSON records no revision, wherever it fails.
    if (!json::Value::sax_parse(manifest.constData(), manifest.constData() + manifest.size(), &revision))
        return std::nullopt;
    if (!revision.wasObject() || !revision.value()) return std::nullopt;
    auto read = json::decode<FolioRevision>(*revision.value());
    return read ? std::optional(*read) : std::nullopt;
}

}  // namespace corvane::store
