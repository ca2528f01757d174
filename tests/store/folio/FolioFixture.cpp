/*
 * Sets up an open document for each Folio test and makes the photos, cart lines, designs and zip
 * archives the tests feed it. The makers put real files under the current data folders, so what
 * they return points at the root in force at that moment; after a move to another computer, new
 * ones land under the new root. Archives are written and read back through libzip, while false
 * sizes and raw names are patched into the bytes of an archive already on disk.
 */
#include "FolioFixture.h"

#include "model/Json.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>

#include <tuple>

#include <zip.h>

namespace corvane::test {

void FolioTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeDocument();
}

void FolioTest::TearDown() {
    // The document goes first, while what the base class set up is still there.
    store.reset();
    StoreTest::TearDown();
}

// The copies are named after the item's id, so two photos with the same filename never share a
// file. Their bytes name the photo and the kind of copy, so a mix-up shows when contents are
// compared. The original is only a path: no file is written there.
ImageItem FolioTest::makePhoto(const QString& filename, Decision decision) {
    ImageItem item;
    const QString stem = json::uuidText(item.id);
    item.filename = filename;
    item.originalPath = root() + QStringLiteral("/shoot/") + filename;
    item.displayPath = platform::DataFolders::cacheFolder() + QLatin1Char('/') + stem + QStringLiteral("_display.jpg");
    item.thumbnailPath = platform::DataFolders::cacheFolder() + QLatin1Char('/') + stem + QStringLiteral("_thumb.jpg");
    item.decision = decision;
    item.pixelWidth = 1600;
    item.pixelHeight = 1067;
    writeFile(item.displayPath, "display of " + filename.toUtf8());
    writeFile(item.thumbnailPath, "thumb of " + filename.toUtf8());
    return item;
}

CartItem FolioTest::makeCartLine(const QString& title) {
    CartItem line;
    line.title = title;
    line.price = 120;
    line.thumbnailPath =
        platform::DataFolders::cartFolder() + QLatin1Char('/') + json::uuidText(line.id) + QStringLiteral(".png");
    writeFile(line.thumbnailPath, "cart picture of " + title.toUtf8());
    return line;
}

SavedDesign FolioTest::makeDesign(const QString& title) {
    const QString file = QStringLiteral("design-") + json::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    writeFile(platform::DataFolders::designsFolder() + QLatin1Char('/') + file, "design image of " + title.toUtf8());
    SavedDesign design;
    design.title = title;
    design.imageFile = file;
    design.price = 250.5;
    return design;
}

QString FolioTest::moveToAnotherComputer(const QString& name) {
    const QString other = root() + QLatin1Char('/') + name;
    QDir().mkpath(other);
    qputenv("CORVANE_DATA_ROOT", other.toUtf8());
    // Comes after the variable is changed, so that folders looked up from here on are resolved
    // from the new root. The old root's files stay where they are.
    platform::DataFolders::resetForTesting();
    return other;
}

QString FolioTest::folioPath(const QString& name) const {
    QDir().mkpath(root() + QStringLiteral("/folios"));
    return root() + QStringLiteral("/folios/") + name;
}

// Writes the members in the order given; a name ending in a slash becomes a folder entry, and its
// bytes are ignored.
void FolioTest::writeZip(const QString& path, const std::vector<ZipMember>& members) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << code;
    for (const auto& member : members) {
        const QByteArray raw = member.name.toUtf8();
        if (member.name.endsWith(QLatin1Char('/'))) {
            // The slash is cut off because libzip adds its own to a folder's name.
            ASSERT_GE(zip_dir_add(archive, raw.left(raw.size() - 1).constData(), ZIP_FL_ENC_UTF_8), 0)
                << zip_strerror(archive);
            continue;
        }
        // libzip takes the copy and frees it after writing.
        void* copy = malloc(size_t(std::max<qsizetype>(member.bytes.size(), 1)));
        // An empty member copies nothing but still gets a block of one byte, since malloc(0) may
        // return null.
        memcpy(copy, member.bytes.constData(), size_t(member.bytes.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(member.bytes.size()), 1);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, raw.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (member.stored) {
            ASSERT_EQ(zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
        }
        if (member.link) {
            // The upper 16 bits of the external attributes hold the Unix mode: 0120000 marks a
            // symbolic link, 0777 its permissions. The member's bytes are then the link's target.
            ASSERT_EQ(zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                       (zip_uint32_t(0120777) << 16)),
                      0);
        }
    }
    // libzip reads the sources and writes the file only here, so a bad member can surface as late
    // as this.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// An archive that cannot be opened gives an empty list, the same as one without entries.
std::vector<FolioTest::ZipMember> FolioTest::readZip(const QString& path) {
    std::vector<ZipMember> members;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        ZipMember member{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), Qt::Uninitialized)};
        if (!member.name.endsWith(QLatin1Char('/'))) {
            zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            const zip_int64_t got = file ? zip_fread(file, member.bytes.data(), stat.size) : -1;
            if (file) zip_fclose(file);
            // A member that cannot be read in full keeps its place and name, with empty bytes.
            if (got != zip_int64_t(stat.size)) member.bytes.clear();
        }
        members.push_back(std::move(member));
    }
    zip_discard(archive);
    return members;
}

// Gives -1 when the archive or the member is not found; 0 is a real size.
qint64 FolioTest::packedSize(const QString& path, const QString& member) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) return -1;
    zip_stat_t stat;
    const bool found = zip_stat(archive, member.toUtf8().constData(), 0, &stat) == 0;
    zip_discard(archive);
    return found ? qint64(stat.comp_size) : -1;
}

// Changes only the first matching central directory entry; the local header and the packed data
// keep the true size.
void FolioTest::claimSize(const QString& zipPath, const QString& member, quint32 size) {
    QByteArray bytes = readFile(zipPath);
    const QByteArray name = member.toUtf8();
    // Central directory header: signature, then the uncompressed size at 24 and the name length at 28.
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        const auto u16 = [&](qsizetype o) { return quint16(quint8(bytes[at + o]) | quint8(bytes[at + o + 1]) << 8); };
        // The entry's own name length is used, so a longer name that merely begins with this one
        // does not match.
        if (bytes.mid(at + 46, u16(28)) != name) continue;
        // Lowest byte first, as zip stores numbers: 1000 (0x3E8) becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
        writeFile(zipPath, bytes);
        return;
    }
    FAIL() << "no central directory entry for " << member.toStdString();
}

void FolioTest::setRawName(const QString& zipPath, const QString& member, const QByteArray& raw, bool markedUtf8) {
    QByteArray bytes = readFile(zipPath);
    const QByteArray name = member.toUtf8();
    // A name of another length would shift everything after it and break the offsets stored in the
    // archive.
    ASSERT_EQ(raw.size(), name.size());
    // Local headers keep the flags at 6, the name's length at 26 and the name at 30; central directory headers
    // at 8, 28 and 46.
    int renamed = 0;
    for (const auto& [signature, flags, lengthAt, nameAt] :
         {std::tuple{QByteArray("PK\x03\x04"), 6, 26, 30}, std::tuple{QByteArray("PK\x01\x02"), 8, 28, 46}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            const int length = quint8(bytes[at + lengthAt]) | quint8(bytes[at + lengthAt + 1]) << 8;
            if (length != name.size() || bytes.mid(at + nameAt, name.size()) != name) continue;
            bytes.replace(at + nameAt, raw.size(), raw);
            const char bit = char(0x08);  // bit 11 of the flags: the name is UTF-8
            // The flags are stored low byte first, so bit 11 is bit 3 of the second byte (1 << 3 =
            // 0x08). The other flags keep their values.
            bytes[at + flags + 1] = char(markedUtf8 ? bytes[at + flags + 1] | bit : bytes[at + flags + 1] & ~bit);
            ++renamed;
        }
    }
    // One local and one central header must have changed, or nothing is written back; a name held
    // by two members would count 4 and fail.
    ASSERT_EQ(renamed, 2) << "no headers of " << member.toStdString();
    writeFile(zipPath, bytes);
}

// A Folio that cannot be serialized gives a text that is not JSON, so it never equals one that
// can.
QByteArray folioJson(const store::FolioData& folio) {
    return json::serialize(folio).value_or(QByteArray("unwritable"));
}

}  // namespace corvane::test
