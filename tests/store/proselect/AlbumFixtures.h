#pragma once
// Small album files for the ProSelect import tests, written with SQLite on the spot from the three tables
// the import reads, and the XML pieces that go into them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace corvane::test {

/// The tables of one album file; each map becomes one table, one row per entry.
struct AlbumFile {
    std::map<QString, QString> config;          ///< Config: cnfKey → cnfValue
    std::map<QString, QString> strings;         ///< BigStrings: buffCode → buffer
    std::map<std::int64_t, QByteArray> images;  ///< BigImages: id → imageData
    /// Replaces the three plain tables when set (the maps above then go into whatever it makes).
    QString schema;
    /// Leaves the file in WAL mode, as an album last written that way is.
    bool wal = false;

    /// Writes the album as a new SQLite file at `path` (parents created). False on any SQLite error.
    bool write(const QString& path) const;
};

/// An image list: "<album>", the folder elements, the image elements, "</album>".
QString imageList(const QStringList& folders, const QStringList& images);
/// `<folder sourceFoldIndex="index" saveInfo="saveInfo"/>`
QString folderElement(int index, const QString& saveInfo);
/// `<image attributes>inner</image>`
QString imageElement(const QString& attributes, const QString& inner = {});

/// UTF-8 text as a QString, for the non-ASCII names the tests feed in.
inline QString q(const char* text) { return QString::fromUtf8(text); }

/// The bytes of a small JPEG (a gradient of `width` × `height`).
QByteArray jpegBytes(int width, int height);

}  // namespace corvane::test
