/*
 * Builds throwaway ProSelect albums as real SQLite databases, so the import is tested on the kind
 * of file it reads. AlbumFile::write creates the file, then the tables, then fills them row by row
 * through insert, and closes the database whichever way it returns. The element helpers put
 * together the XML that goes into the string table; they escape nothing, so a caller passes text
 * already fit for XML. jpegBytes supplies content for the image table.
 */
#include "AlbumFixtures.h"

#include "store/photos/PhotoFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace corvane::test {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Binds one row's key and value to the two placeholders of the statement. A table that the album's
// schema lacks is noticed here: preparing the statement fails and the caller gets false.
bool insert(sqlite3* db, const char* sql, const QByteArray& key, const QByteArray& value, bool keyIsInteger,
            bool valueIsBlob) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    if (keyIsInteger)
        sqlite3_bind_int64(statement, 1, key.toLongLong());
    else
        sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    if (valueIsBlob)
        sqlite3_bind_blob(statement, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(statement, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

}  // namespace

bool AlbumFile::write(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An album left from an earlier write would make CREATE TABLE fail.
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes the handle before the result is looked at, since SQLite usually hands one out even
    // when opening fails, and it must be closed. Closing on return also folds a WAL file back into
    // the album, which then stands alone.
    const std::unique_ptr<sqlite3, Closer> db(raw);
    if (opened != SQLITE_OK) return false;
    const QByteArray tables = schema.isEmpty() ? QByteArray(
                                                     "CREATE TABLE Config (cnfKey TEXT, cnfValue TEXT);"
                                                     "CREATE TABLE BigStrings (buffCode TEXT, buffer TEXT);"
                                                     "CREATE TABLE BigImages (id INTEGER PRIMARY KEY, "
                                                     "imageData BLOB);")
                                               : schema.toUtf8();
    if (wal && sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_exec(db.get(), tables.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& [key, value] : config)
        if (!insert(db.get(), "INSERT INTO Config VALUES (?, ?)", key.toUtf8(), value.toUtf8(), false, false))
            return false;
    for (const auto& [key, value] : strings)
        if (!insert(db.get(), "INSERT INTO BigStrings VALUES (?, ?)", key.toUtf8(), value.toUtf8(), false, false))
            return false;
    for (const auto& [id, bytes] : images)
        if (!insert(db.get(), "INSERT INTO BigImages VALUES (?, ?)", QByteArray::number(qlonglong(id)), bytes, true,
                    true))
            return false;
    return true;
}

QString imageList(const QStringList& folders, const QStringList& images) {
    return QStringLiteral("<album version=\"1\">\n<folders>\n") + folders.join(u'\n') +
           QStringLiteral("\n</folders>\n<images>\n") + images.join(u'\n') + QStringLiteral("\n</images>\n</album>");
}

QString folderElement(int index, const QString& saveInfo) {
    return QStringLiteral("<folder sourceFoldIndex=\"%1\" saveInfo=\"%2\"/>").arg(index).arg(saveInfo);
}

QString imageElement(const QString& attributes, const QString& inner) {
    return QStringLiteral("<image ") + attributes + QStringLiteral(">\n") + inner + QStringLiteral("\n</image>");
}

QByteArray jpegBytes(int width, int height) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/photo.jpg");
    writeGradientJpeg(path, {width, height});
    // Read before the temporary folder goes out of scope and takes the file with it.
    return IsolatedTest::readFile(path);
}

}  // namespace corvane::test
