// The stored-zip writer behind Folio files: what it writes is a plain zip that standard tools test clean and
// libzip reads back byte for byte, also past the classic format's member count, and sources it cannot read
// whole are left out without damaging the archive.
#include "store/folio/StoredZipWriter.h"

#include "support/TestEnvironment.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <zip.h>

#include <sys/stat.h>

#include <map>

namespace corvane::test {
namespace {

using store::folio::StoredZipWriter;

/// Every member of the zip at `path`, name → bytes, as libzip reads them (CRC checked).
std::map<QString, QByteArray> readBack(const QString& path) {
    std::map<QString, QByteArray> members;
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the central directory with the members' own headers while
    // opening, so an archive whose two records disagree fails here. The function returns a value,
    // which rules out an ASSERT, so a failed open returns the empty map.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    EXPECT_NE(archive, nullptr) << "libzip error " << code;
    if (!archive) return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size)) << stat.name;
        char more = 0;
        // libzip compares the CRC when a read reaches the end of the data. The buffer above takes
        // exactly stat.size bytes, so this one further byte forces that end: 0 means a clean
        // finish, -1 a checksum or read error.
        EXPECT_EQ(zip_fread(file, &more, 1), 0) << stat.name << ": the data checks out to its end";
        zip_fclose(file);
        members[QString::fromUtf8(stat.name)] = bytes;
    }
    zip_close(archive);
    return members;
}

/// True when `unzip -t` finds no fault (or there is no unzip here).
bool unzipTests(const QString& path, QString& output) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Without unzip the check passes with `output` left as it was, and the verdict rests on
    // readBack() alone.
    if (unzip.isEmpty()) return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(unzip, {QStringLiteral("-tq"), path});
    process.waitForFinished(120000);
    output = QString::fromUtf8(process.readAll());
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first. unzip
    // returns 1 for mere warnings, so those fail the test too.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class StoredZipWriterTest : public IsolatedTest {};

TEST_F(StoredZipWriterTest, writesAPlainZipThatToolsAndLibzipReadBack) {
    QByteArray large(20 << 20, Qt::Uninitialized);  // more than one copy block
    // fillRange counts 32-bit words: 20 << 20 is 20971520 bytes, so 5242880 words fill the buffer
    // with no uninitialized rest. The fixed seed gives the same bytes in every run.
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(large.data()), large.size() / 4);
    const QString largeFile = root() + QStringLiteral("/large.jpg");
    const QString smallFile = root() + QStringLiteral("/smäll.jpg");
    const QString emptyFile = root() + QStringLiteral("/empty.jpg");
    const QString pipe = root() + QStringLiteral("/pipe.jpg");
    writeFile(largeFile, large);
    writeFile(smallFile, "small picture");
    writeFile(emptyFile, {});
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // writer that simply opened its source would hang this test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const QString path = root() + QStringLiteral("/out.zip");
    auto writer = StoredZipWriter::create(path);
    ASSERT_TRUE(writer.has_value());
    ASSERT_TRUE(writer->addFolder("payload"));
    ASSERT_TRUE(writer->addBytes("payload/manifest.json", "{\"items\":[]}"));
    using Added = StoredZipWriter::Added;
    EXPECT_EQ(writer->addFile("payload/large.jpg", largeFile)->outcome, Added::added);
    EXPECT_EQ(writer->addFile("payload/smäll.jpg", smallFile)->outcome, Added::added);
    EXPECT_EQ(writer->addFile("payload/empty.jpg", emptyFile)->outcome, Added::added);
    // A source that can't be used still gives a result with an outcome to read, so the same writer
    // carries on and finishes the archive.
    EXPECT_EQ(writer->addFile("payload/missing.jpg", root() + QStringLiteral("/missing.jpg"))->outcome, Added::skipped);
    EXPECT_EQ(writer->addFile("payload/pipe.jpg", pipe)->outcome, Added::skipped);
    ASSERT_TRUE(writer->finish());
    // This attempt comes before the read-back, so the comparison below also shows that the refused
    // create left the finished archive as it was.
    EXPECT_FALSE(StoredZipWriter::create(path).has_value()) << "an existing file is never written over";

    QString output;
    EXPECT_TRUE(unzipTests(path, output)) << output.toStdString();
    // The maps must match in full: missing.jpg and pipe.jpg may leave no entry behind, and the
    // folder added as "payload" must appear with its closing slash and no bytes.
    const std::map<QString, QByteArray> expected = {{QStringLiteral("payload/"), {}},
                                                    {QStringLiteral("payload/manifest.json"), "{\"items\":[]}"},
                                                    {QStringLiteral("payload/large.jpg"), large},
                                                    {QStringLiteral("payload/smäll.jpg"), "small picture"},
                                                    {QStringLiteral("payload/empty.jpg"), {}}};
    EXPECT_EQ(readBack(path), expected);
}

TEST_F(StoredZipWriterTest, moreMembersThanTheClassicFormatHoldsGetZip64Records) {
    const QString path = root() + QStringLiteral("/many.zip");
    auto writer = StoredZipWriter::create(path);
    ASSERT_TRUE(writer.has_value());
    // The classic end record counts members in 16 bits, at most 65535. Cut to 16 bits, 70000 would
    // read as 4464.
    constexpr int kMembers = 70000;
    for (int i = 0; i < kMembers; ++i)
        ASSERT_TRUE(writer->addBytes("m/" + QByteArray::number(i), QByteArray::number(i * 7)));
    ASSERT_TRUE(writer->finish());

    QString output;
    EXPECT_TRUE(unzipTests(path, output)) << output.left(2000).toStdString();
    const auto members = readBack(path);
    // The names are all different, so the map's size equals the member count. It is asserted first
    // because at() throws when the name is absent.
    ASSERT_EQ(members.size(), std::size_t(kMembers));
    EXPECT_EQ(members.at(QStringLiteral("m/69999")), QByteArray::number(69999 * 7));
}

}  // namespace
}  // namespace corvane::test
