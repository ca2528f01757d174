// The hand-off to the sibling social application: its sections from its library file, whether it is
// installed, and the URLs byte for byte.
#include "platform/SocialHandoff.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using platform::SocialHandoff;
using platform::SocialSection;

// Points the search for system applications at a folder of the test and collects URLs instead of
// handing them to the desktop. The tests write the library or the desktop entries first, then look
// at what the hand-off makes of them.
class SocialHandoffTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        // The system's own application folders stay out of these tests.
        qputenv("XDG_DATA_DIRS", (root() + QStringLiteral("/system")).toUtf8());
        // This opener holds the fixture's address and must not outlive it, so the one it replaces
        // is kept for TearDown to put back. The encoded form is stored because a decoded one would
        // hide how a character was escaped.
        m_previous = SocialHandoff::setUrlOpener([this](const QUrl& url) {
            opened.append(url.toEncoded());
            return true;
        });
    }
    void TearDown() override {
        SocialHandoff::setUrlOpener(m_previous);
        qputenv("XDG_DATA_DIRS", m_dataDirs);
        IsolatedTest::TearDown();
    }
    QString socialFolder() const { return home() + QStringLiteral("/.local/share/Corvane Social"); }
    void writeLibrary(const QByteArray& json) { writeFile(socialFolder() + QStringLiteral("/library.json"), json); }
    QString userApplications() const { return home() + QStringLiteral("/.local/share/applications"); }

    QList<QByteArray> opened;

private:
    QByteArray m_dataDirs;
    SocialHandoff::UrlOpener m_previous;
};

TEST_F(SocialHandoffTest, SectionsComeFromTheLibraryOrElseTheBuiltInFour) {
    const auto defaults = SocialHandoff::defaultSections();
    ASSERT_EQ(defaults.size(), 4u);
    EXPECT_EQ(defaults[0], (SocialSection{"Social Media", "Social Media"}));
    EXPECT_EQ(defaults[3], (SocialSection{"Misc", "Misc"}));

    EXPECT_FALSE(SocialHandoff::folder());
    EXPECT_EQ(SocialHandoff::sections(), defaults) << "no folder";
    QDir().mkpath(socialFolder());
    EXPECT_EQ(SocialHandoff::sections(), defaults) << "no library file";

    // An object without a text name is only skipped, but a single entry that is no object discards
    // the whole list, and a list left empty gives the built-in four. Order and repeated names are
    // kept. A folder name of 7 is no text, so "A" serves as both.
    const struct {
        const char* name;
        QByteArray json;
        std::vector<SocialSection> expected;
    } rows[] = {
        {"named entries, folder falling back to the name, nameless skipped",
         R"({"sections":[{"folderName":"x"},{"name":"Weddings & More"},{"name":"Kids","folderName":"kids-2026"},)"
         R"({"name":"Kids"}],"other":1})",
         {{"Weddings & More", "Weddings & More"}, {"Kids", "kids-2026"}, {"Kids", "Kids"}}},
        {"folder name not text", R"({"sections":[{"name":"A","folderName":7}]})", {{"A", "A"}}},
        {"empty list", R"({"sections":[]})", defaults},
        {"no entry with a text name", R"({"sections":[{"name":3},{}]})", defaults},
        {"not a list of objects", R"({"sections":[{"name":"A"},"B"]})", defaults},
        {"sections not a list", R"({"sections":{"name":"A"}})", defaults},
        {"top level not an object", R"([{"name":"A"}])", defaults},
        {"not JSON", "{sections", defaults},
    };
    // The same file is rewritten for each row, so the sections must follow its present content,
    // not an earlier reading.
    for (const auto& row : rows) {
        writeLibrary(row.json);
        EXPECT_EQ(SocialHandoff::sections(), row.expected) << row.name;
    }
}

TEST_F(SocialHandoffTest, InstalledMeansADesktopEntryHandlesTheScheme) {
    EXPECT_FALSE(SocialHandoff::isInstalled());
    writeFile(userApplications() + QStringLiteral("/viewer.desktop"),
              "[Desktop Entry]\nName=Viewer\nMimeType=image/jpeg;x-scheme-handler/corvanesocialx;\n");
    EXPECT_FALSE(SocialHandoff::isInstalled()) << "a longer scheme is another scheme";
    writeFile(userApplications() + QStringLiteral("/other.desktop"),
              "[Desktop Action x]\nMimeType=x-scheme-handler/corvanesocial;\n");
    EXPECT_FALSE(SocialHandoff::isInstalled()) << "only the main group counts";

    // Lies in the applications folder below the one XDG_DATA_DIRS names, so it is found as a
    // system entry.
    writeFile(root() + QStringLiteral("/system/applications/corvane-social.desktop"),
              "[Desktop Entry]\nName=Corvane Social\nExec=social %u\nMimeType=x-scheme-handler/corvanesocial;\n");
    EXPECT_TRUE(SocialHandoff::isInstalled());
    // The user's own entry of the same name hides the system's.
    writeFile(userApplications() + QStringLiteral("/corvane-social.desktop"),
              "[Desktop Entry]\nName=Corvane Social\nHidden=true\nMimeType=x-scheme-handler/corvanesocial;\n");
    // The system's file is still there: the search must let the hidden entry decide and not go on
    // to the next file of that name.
    EXPECT_FALSE(SocialHandoff::isInstalled());
}

TEST_F(SocialHandoffTest, UrlsCarryEveryCharacterAsItself) {
    // These characters have a meaning in a URL: a bare & or # would cut the path short, and + may
    // be read back as a space. The slashes need no escape.
    const QString path = QStringLiteral("/media/Shoot 1+2/R&D=ok #3/Zoë café.jpg");
    const QByteArray encodedPath = "/media/Shoot%201%2B2/R%26D%3Dok%20%233/Zo%C3%AB%20caf%C3%A9.jpg";

    SocialHandoff::add({path}, QStringLiteral("Social Media"), QStringLiteral("  Anna + Jo Müller\n"));
    // A customer of blanks only is left out of the URL altogether, while blanks around a real name
    // are trimmed.
    SocialHandoff::add({path, QStringLiteral("/b.jpg")}, QStringLiteral("Blog"), QStringLiteral(" \t\n"));
    SocialHandoff::open(QStringLiteral("edit"), {}, {path});
    SocialHandoff::add({}, QStringLiteral("Blog"), QStringLiteral("Anna"));
    SocialHandoff::open(QStringLiteral("edit"), {}, {});

    ASSERT_EQ(opened.size(), 3) << "no files, no URL";
    EXPECT_EQ(opened[0],
              "corvanesocial://add?section=Social%20Media&customer=Anna%20%2B%20Jo%20M%C3%BCller&path=" + encodedPath);
    // Each file gets a path parameter of its own, in the order given.
    EXPECT_EQ(opened[1], "corvanesocial://add?section=Blog&path=" + encodedPath + "&path=/b.jpg");
    EXPECT_EQ(opened[2], "corvanesocial://edit?path=" + encodedPath);

    // What the other end reads back is the path exactly.
    const QUrl back = QUrl::fromEncoded(opened[2]);
    // The action stands in the host's place and the file travels in the query, so the URL's own
    // path stays empty.
    EXPECT_EQ(back.scheme(), QStringLiteral("corvanesocial"));
    EXPECT_EQ(back.host(), QStringLiteral("edit"));
    EXPECT_TRUE(back.path().isEmpty());
    // A file alone makes no hand-off: with the other two arguments empty the URL must be invalid.
    EXPECT_FALSE(SocialHandoff::handoffUrl({}, {}, {path}).isValid());
}

}  // namespace
}  // namespace corvane::test
