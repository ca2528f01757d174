// Which Folio a start opens when the working Folio belongs to a Folio file: the working copy ("library.json"),
// unless the Folio file holds what the working copy lacks (saved after the working copy's last change was
// kept, saved by another computer since, or no working copy at all), in which case the start takes the file
// and leaves a note, or asks first when the working copy has changes of its own.
#include "FolioFixture.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Prompter.h"
#include "store/folio/FolioReader.h"

#include <QFile>

#include <functional>

namespace corvane::test {
namespace {

using store::folio::NewerFolioFile;

// Public: the rows of the table below are steps on the fixture.
class WorkingCopyStartTest : public FolioTest {
public:
    void addLine(const QString& title) { store->orderBook().addCartLines({makeCartLine(title)}); }
    void save() { ASSERT_TRUE(store->saveFolio(file)); }
    /// The working files written now.
    void flush() { store->flushPendingSave(); }
    /// Quitting with "Don't Save": the working files are written, the Folio file is not.
    void quit() {
        flush();
        store.reset();
    }
    /// Ended at once: a save still waiting for its 0.4 s never runs.
    void kill() { store.reset(); }
    void start() { store = makeDocument(); }

    /// Another computer opens the Folio file, adds `title` and saves it (this computer is not running).
    void saveElsewhere(const QString& title) {
        const QByteArray here = qgetenv("CORVANE_DATA_ROOT");
        const bool dirtyHere = prefs().boolValue(QStringLiteral("vmv.folioDirty"));
        prefs().remove(QStringLiteral("vmv.currentFolioPath"));
        moveToAnotherComputer();
        {
            auto other = makeDocument();
            ASSERT_TRUE(other->openFolioPackage(file));
            other->orderBook().addCartLines({makeCartLine(title)});
            ASSERT_TRUE(other->saveFolio(file));
        }
        qputenv("CORVANE_DATA_ROOT", here);
        platform::DataFolders::resetForTesting();
        prefs().setValue(QStringLiteral("vmv.currentFolioPath"), file);
        prefs().setValue(QStringLiteral("vmv.folioDirty"), dirtyHere);
    }

    /// Rewrites the Folio file as an earlier version wrote it: a manifest that records no revision.
    void writtenByAnEarlierVersion() {
        std::vector<ZipMember> members = readZip(file);
        for (ZipMember& member : members) {
            if (member.name != QStringLiteral("payload/manifest.json")) continue;
            auto manifest = json::parse<store::FolioData>(member.bytes);
            ASSERT_TRUE(manifest);
            manifest->revision.reset();
            member.bytes = folioJson(*manifest);
        }
        writeZip(file, members);
    }

    /// The titles of every cart line of every customer, in order.
    QStringList titles() const {
        QStringList shown;
        for (const auto& order : store->orderBook().orders())
            for (const CartItem& line : order.cart) shown.append(line.title);
        return shown;
    }

    QString file;  ///< the Folio file of this row
};

TEST_F(WorkingCopyStartTest, aStartTakesTheFolioFileOnlyWhenItHoldsWhatTheWorkingCopyLacks) {
    struct Row {
        const char* name;
        std::function<void(WorkingCopyStartTest&)> steps;  ///< this computer's run, ended before the start
        QStringList titles;                                ///< the cart lines the start shows
        std::optional<NewerFolioFile> note;                ///< why the file was taken; none when it was not
        QString answer = {};                               ///< the answer to the question the start asks
    };
    // Saved while the change's own save was still waiting, then ended before that save ran.
    const auto killedBeforeTheChangeWasKept = [](WorkingCopyStartTest& t) {
        t.addLine("A");
        t.flush();
        t.addLine("B");
        t.save();
        t.kill();
    };
    // Changes kept here that the Folio file lacks, and the file saved by another computer meanwhile.
    const auto keptChangesWhileSavedElsewhere = [](WorkingCopyStartTest& t) {
        t.addLine("A");
        t.save();
        t.addLine("B");
        t.quit();
        t.saveElsewhere("C");
    };
    const Row rows[] = {
        {"saved, nothing since",
         [](auto& t) {
             t.addLine("A");
             t.save();
             t.quit();
         },
         {"A"},
         std::nullopt},
        {"a change kept after the save",
         [](auto& t) {
             t.addLine("A");
             t.save();
             t.addLine("B");
             t.quit();
         },
         {"A", "B"},
         std::nullopt},
        {"saved while the change's own save was still waiting, which then ran",
         [](auto& t) {
             t.addLine("A");
             t.flush();
             t.addLine("B");
             t.save();
             t.quit();
         },
         {"A", "B"},
         std::nullopt},
        {"saved while the change's own save was still waiting, then killed",
         killedBeforeTheChangeWasKept,
         {"A", "B"},
         NewerFolioFile::workingCopyBehind},
        {"saved elsewhere, nothing unsaved here",
         [](auto& t) {
             t.addLine("A");
             t.save();
             t.quit();
             t.saveElsewhere("C");
         },
         {"A", "C"},
         NewerFolioFile::savedElsewhere},
        {"saved elsewhere, then opened here and left alone",
         [](auto& t) {
             t.addLine("A");
             t.save();
             t.quit();
             t.saveElsewhere("C");
             t.start();
             t.quit();
         },
         {"A", "C"},
         std::nullopt},
        {"saved elsewhere while this computer kept changes, the file opened",
         keptChangesWhileSavedElsewhere,
         {"A", "C"},
         NewerFolioFile::savedElsewhere,
         QStringLiteral("Open the File")},
        {"saved elsewhere while this computer kept changes, its copy kept",
         keptChangesWhileSavedElsewhere,
         {"A", "B"},
         std::nullopt,
         QStringLiteral("Keep This Computer's Copy")},
        {"the working copy lost",
         [](auto& t) {
             t.addLine("A");
             t.save();
             t.quit();
             ASSERT_TRUE(QFile::remove(platform::DataFolders::libraryFile()));
         },
         {"A"},
         NewerFolioFile::noWorkingCopy},
        {"a newer Folio file of an earlier version, which orders nothing",
         [&](auto& t) {
             killedBeforeTheChangeWasKept(t);
             t.writtenByAnEarlierVersion();
         },
         {"A"},
         std::nullopt},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        file = folioPath(QStringLiteral("Viewing%1.cvf").arg(++number));
        store->newFolio();
        row.steps(*this);
        platform::ScriptedPrompter prompter;
        if (!row.answer.isEmpty()) prompter.answer(row.answer);
        start();
        EXPECT_EQ(titles(), row.titles);
        EXPECT_EQ(prompter.asked().size(), row.answer.isEmpty() ? 0 : 1);
        EXPECT_EQ(prompter.pending(), 0);
        const auto note = store->takeStartNote();
        EXPECT_EQ(note, row.note ? std::optional(store::folio::startNote(*row.note, QFileInfo(file).fileName()))
                                 : std::nullopt);
        EXPECT_EQ(store->currentFolioURL(), file);
        if (row.note) {
            EXPECT_FALSE(store->folioDirty()) << "the Folio is as its file holds it";
            EXPECT_EQ(json::parse<store::FolioData>(readFile(platform::DataFolders::libraryFile()))
                          ->orders->front()
                          .cart.size(),
                      std::size_t(row.titles.size()))
                << "and the working copy holds it too";
        }
    }
}

// What a start reads of a Folio file is the revision its record holds as its own, read as a parse of the whole
// record reads it; a file whose text is no JSON object records none.
TEST_F(WorkingCopyStartTest, aFolioFilesRevisionIsTheOneItsRecordHolds) {
    const store::FolioRevision revision{QUuid::createUuid(), 7};
    const QByteArray own = R"({"copyID":")" + json::uuidText(revision.copyID).toUtf8() + R"(","number":7})";
    const QByteArray other = R"({"copyID":")" + json::uuidText(QUuid::createUuid()).toUtf8() + R"(","number":3})";
    store::FolioData written;
    written.items = {makePhoto(QStringLiteral("a.jpg"))};
    written.revision = revision;
    written.folioFileRevision = store::FolioRevision{QUuid::createUuid(), 9};
    struct Row {
        const char* name;
        QByteArray manifest;
        std::optional<store::FolioRevision> read;
    };
    const Row rows[] = {
        {"a record the application wrote", folioJson(written), revision},
        {"the last of two", R"({"revision":)" + other + R"(,"items":[],"revision":)" + own + "}", revision},
        {"ahead of the rest of a record that is no Folio's", R"({"revision":)" + own + R"(,"items":5})", revision},
        {"only inside a photo and as the file's",
         R"({"items":[{"revision":)" + own + R"(}],"folioFileRevision":)" + own + "}", std::nullopt},
        {"none", R"({"items":[]})", std::nullopt},
        {"null", R"({"revision":null})", std::nullopt},
        {"a revision whose copy is no id", R"({"revision":{"copyID":"a","number":7}})", std::nullopt},
        {"text cut short after it", R"({"revision":)" + own + R"(,"items":[{})", std::nullopt},
        {"a list where the record belongs", "[{\"revision\":" + own + "}]", std::nullopt},
    };
    file = folioPath();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeZip(file, {{QStringLiteral("payload/manifest.json"), row.manifest}});
        EXPECT_EQ(store::readFolioRevision(file), row.read);
    }
    writeFile(file, folioJson(written));
    EXPECT_EQ(store::readFolioRevision(file), std::nullopt) << "an older plain Folio file records none";
}

}  // namespace
}  // namespace corvane::test
