// A logo, welcome picture or intro song the studio replaces or removes: its file goes only once the settings file
// that no longer names it is on the disk, so that a run killed in between starts with every file its settings name;
// and a start clears the copies such runs left, which nothing names, keeping any a record of the settings names.
#include "store/cart/SettledStore.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

class ReplacedLibraryFilesTest : public test::SettledStoreTest {
protected:
    /// A file the user picked, outside the data folder.
    QString chosen(const QString& name, const QByteArray& bytes) {
        const QString path = root() + QStringLiteral("/chosen/") + name;
        writeFile(path, bytes);
        return path;
    }
    /// The settings file as the disk holds it.
    AppSettings settingsOnDisk() {
        auto globals = json::parse<Globals>(readFile(DataFolders::globalsFile()));
        EXPECT_TRUE(globals.has_value());
        return globals ? globals->settings : AppSettings{};
    }
    /// The names of the files in `folder`, in code-point order.
    static QStringList filesIn(const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    /// Copies the data folder as a kill right now would leave it.
    void saveDisk(const QString& saved) {
        QDirIterator it(DataFolders::dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString copy = saved + path.mid(DataFolders::dataRoot().size());
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile::copy(path, copy);
        }
    }
    /// Starts again from the disk `saved`, as after the kill.
    void restartFrom(const QString& saved) {
        store.reset();
        QDirIterator now(DataFolders::dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (now.hasNext()) QFile::remove(now.next());
        QDirIterator it(saved, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString back = DataFolders::dataRoot() + path.mid(saved.size());
            QDir().mkpath(QFileInfo(back).absolutePath());
            QFile::copy(path, back);
        }
        QDir(saved).removeRecursively();
        store = makeDocument();
    }
};

/// The save queue held behind a job that waits until released, as a write not yet made when a run is killed.
class HeldSaveQueue {
public:
    explicit HeldSaveQueue(SaveQueue& queue) : m_queue(queue) {
        m_queue.enqueue([this] { m_gate.acquire(); });
    }
    /// Lets the queue go on, and waits until it has passed the hold.
    ~HeldSaveQueue() {
        m_gate.release();
        m_queue.enqueueAndWait([] {});
    }
    HeldSaveQueue(const HeldSaveQueue&) = delete;
    HeldSaveQueue& operator=(const HeldSaveQueue&) = delete;

private:
    SaveQueue& m_queue;
    QSemaphore m_gate;
};

TEST_F(ReplacedLibraryFilesTest, aReplacedOrRemovedFileStaysUntilTheSettingsFileNoLongerNamesIt) {
    using Name = std::function<std::optional<QString>(const AppSettings&)>;
    const Name logo = [](const AppSettings& s) { return s.logoPath; };
    const Name boxLogo = [](const AppSettings& s) { return s.printBoxTypes.at(0).logoPath; };
    const Name intro = [](const AppSettings& s) { return s.welcomeMusicPath; };
    const Name slide = [](const AppSettings& s) {
        return s.welcomeSlides.empty() ? std::nullopt : s.welcomeSlides.front().imageFilename;
    };
    const struct Row {
        const char* name;
        QString folder;
        Name named;
        std::function<void(StudioCatalogue&, const QString& file)> add;
        std::function<void(StudioCatalogue&, const QString& file)> change;
    } rows[] = {
        {"a logo replaced", DataFolders::brandingFolder(), logo,
         [](StudioCatalogue& c, const QString& f) { c.importLogo(f); },
         [](StudioCatalogue& c, const QString& f) { c.importLogo(f); }},
        {"a logo removed", DataFolders::brandingFolder(), logo,
         [](StudioCatalogue& c, const QString& f) { c.importLogo(f); },
         [](StudioCatalogue& c, const QString&) { c.removeLogo(); }},
        {"a print-box logo replaced", DataFolders::brandingFolder(), boxLogo,
         [](StudioCatalogue& c, const QString& f) { c.importPrintBoxLogo(f, c.settings().printBoxTypes.at(0).id); },
         [](StudioCatalogue& c, const QString& f) { c.importPrintBoxLogo(f, c.settings().printBoxTypes.at(0).id); }},
        {"an intro song replaced", DataFolders::musicFolder(), intro,
         [](StudioCatalogue& c, const QString& f) { c.importIntroMusic(f); },
         [](StudioCatalogue& c, const QString& f) { c.importIntroMusic(f); }},
        {"an intro song removed", DataFolders::musicFolder(), intro,
         [](StudioCatalogue& c, const QString& f) { c.importIntroMusic(f); },
         [](StudioCatalogue& c, const QString&) { c.removeIntroMusic(); }},
        {"a welcome picture removed", DataFolders::brandingFolder(), slide,
         [](StudioCatalogue& c, const QString& f) { c.importWelcomeSlides({f}); },
         [](StudioCatalogue& c, const QString&) { c.removeWelcomeSlide(c.settings().welcomeSlides.front()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString saved = root() + QStringLiteral("/killed");
        row.add(store->catalogue(), chosen(QStringLiteral("First.png"), "first"));
        settle();
        const QString first = row.named(store->catalogue().settings()).value_or(QString());
        ASSERT_FALSE(first.isEmpty());
        {
            HeldSaveQueue held(store->saveQueue());
            row.change(store->catalogue(), chosen(QStringLiteral("Second.png"), "second"));
            ASSERT_NE(row.named(store->catalogue().settings()), first);
            // Killed now: the settings on the disk still name the first file, which is there.
            EXPECT_EQ(row.named(settingsOnDisk()), first);
            EXPECT_EQ(readFile(row.folder + u'/' + first), "first");
            saveDisk(saved);
        }
        // Not killed: the first file goes once the settings file that names the second is on the disk.
        EXPECT_TRUE(test::waitUntil([&] { return !QFileInfo::exists(row.folder + u'/' + first); }));
        EXPECT_EQ(row.named(settingsOnDisk()), row.named(store->catalogue().settings()));
        const QString second = row.named(store->catalogue().settings()).value_or(QString());
        EXPECT_EQ(filesIn(row.folder), second.isEmpty() ? QStringList() : QStringList{second});

        // The run killed: its start finds the file its settings name, and the copy nothing names is gone.
        restartFrom(saved);
        EXPECT_EQ(row.named(store->catalogue().settings()), first);
        EXPECT_EQ(filesIn(row.folder), QStringList{first});
        store->catalogue().editSettings([&](AppSettings& s) {
            s.logoPath.reset();
            s.welcomeMusicPath.reset();
            s.welcomeSlides.clear();
            s.printBoxTypes.at(0).logoPath.reset();
        });
        settle();
        for (const QString& name : filesIn(row.folder)) QFile::remove(row.folder + u'/' + name);
    }
}

TEST_F(ReplacedLibraryFilesTest, aStartClearsTheCopiesNothingNamesAndKeepsWhatARecordNames) {
    const auto copyName = [](const char* prefix, const char* extension) {
        return QString::fromLatin1(prefix) + json::uuidText(QUuid::createUuid()) + u'.' +
               QString::fromLatin1(extension);
    };
    store->catalogue().importLogo(chosen(QStringLiteral("Brand.png"), "logo"));
    store->catalogue().importIntroMusic(chosen(QStringLiteral("Intro.mp3"), "song"));
    settle();
    const QString logo = store->catalogue().settings().logoPath.value_or(QString());
    const QString intro = store->catalogue().settings().welcomeMusicPath.value_or(QString());
    store.reset();
    // Eleven replacements, each killed before its file went; the person's own file; copies named only by the sync
    // base, a settings file set aside and the sync history.
    QStringList left;
    for (int i = 0; i < 11; ++i) left << copyName("logo-", "png");
    const QString songLeft = copyName("welcome-", "mp3");
    const QString inBase = copyName("boxlogo-", "jpg"), setAside = copyName("welcome-", "png"),
                  inHistory = copyName("logo-", "pdf");
    for (const QString& name : left + QStringList{inBase, setAside, inHistory, QStringLiteral("Brand.png")})
        writeFile(DataFolders::brandingFolder() + u'/' + name, "copy");
    writeFile(DataFolders::musicFolder() + u'/' + songLeft, "song");
    writeFile(DataFolders::dataFile(QStringLiteral("syncBase.json")),
              "{\"settings\":{\"printBoxTypes\":[{\"logoPath\":\"" + inBase.toUtf8() + "\"}]}}");
    writeFile(DataFolders::dataFile(QStringLiteral("globals.unreadable-20260101-120000.json")),
              "{\"welcomeSlides\":[{\"imageFilename\":\"" + setAside.toUtf8() + "\"}]}");
    writeFile(DataFolders::syncHistoryFolder() + QStringLiteral("/2026-12-01-local-before-pull.json"),
              "{\"settings\":{\"logoPath\":\"" + inHistory.toUtf8() + "\"}}");

    store = makeDocument();
    QStringList kept{logo, inBase, setAside, inHistory, QStringLiteral("Brand.png")};
    kept.sort();
    EXPECT_EQ(filesIn(DataFolders::brandingFolder()), kept);
    EXPECT_EQ(filesIn(DataFolders::musicFolder()), QStringList{intro});
    EXPECT_EQ(store->catalogue().settings().logoPath, logo);
}

}  // namespace
