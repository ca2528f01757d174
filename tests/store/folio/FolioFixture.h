#pragma once
// Shared setup of the Folio-file tests: photos with display copies and thumbnails in the data folder,
// a second data folder standing in for another computer, and hand-made zip archives.

#include "store/core/StoreFixture.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace corvane::test {

class FolioTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A photo whose display copy and thumbnail are small files in this data folder's "cache".
    ImageItem makePhoto(const QString& filename, Decision decision = Decision::yes);
    /// A cart line whose picture is a file in this data folder's "cart".
    CartItem makeCartLine(const QString& title);
    /// A saved design whose image is a file in this data folder's "designs".
    SavedDesign makeDesign(const QString& title);

    /// Points the data folder at a fresh folder, as if the application ran on another computer (each `name` is
    /// a computer of its own).
    QString moveToAnotherComputer(const QString& name = QStringLiteral("another-computer"));
    /// A path for a Folio file in this test's private folder (the folder is made).
    QString folioPath(const QString& name = QStringLiteral("Viewing.cvf")) const;

    struct ZipMember {
        QString name;  ///< a name ending in "/" is a folder
        QByteArray bytes;
        bool link = false;    ///< a symbolic link whose target is `bytes`
        bool stored = false;  ///< stored as it is (otherwise compressed, libzip's default)
    };
    /// Writes a zip archive of `members` at `path`.
    static void writeZip(const QString& path, const std::vector<ZipMember>& members);
    /// The members of the zip archive at `path`, in order, each compressed when written again (as a
    /// standard zip tool re-packing the archive would); empty when it cannot be read.
    static std::vector<ZipMember> readZip(const QString& path);
    /// The size `member` takes in the zip archive at `path`, packed; -1 when it has none.
    static qint64 packedSize(const QString& path, const QString& member);
    /// Makes the central directory claim `size` bytes for `member`, as a crafted archive would.
    static void claimSize(const QString& zipPath, const QString& member, quint32 size);
    /// Gives `member` the name `raw` (bytes of the same length, in any encoding) in both its headers, marked as
    /// UTF-8 or not, as a tool writing names in another encoding would.
    static void setRawName(const QString& zipPath, const QString& member, const QByteArray& raw, bool markedUtf8);

    std::unique_ptr<store::FolioDocument> store;
};

/// The JSON text of a Folio record (for comparing records that have no equality of their own).
QByteArray folioJson(const store::FolioData& folio);

}  // namespace corvane::test
