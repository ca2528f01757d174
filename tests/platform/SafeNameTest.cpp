// The one rule for names made from outside text, and the one way of numbering a name that is taken: every name
// given is one file name within its length, its extension whole, that the hosted storage takes and that the
// rule gives back unchanged.

#include "platform/ObjectName.h"
#include "platform/SafeName.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace corvane::platform {
namespace {

QString times(qsizetype count, const QString& text) { return text.repeated(count); }

const QString kDay = QStringLiteral("\u65e5");  // three bytes of UTF-8

TEST(SafeName, OutsideTextBecomesOneNameWithinItsLengthAndItsExtensionKept) {
    constexpr auto file = NameKind::withExtension;
    constexpr auto other = NameKind::withoutExtension;
    // One user-perceived character of 401 bytes: nothing of it fits.
    const QString huge = QStringLiteral("a") + times(200, QStringLiteral("\u0301"));
    // An empty optional means that nothing usable is left of the text. The lengths follow from a
    // limit of 180 bytes of UTF-8, extension included: with .jpg taking 4, 58 three-byte
    // characters make 178 and a 59th would make 181. Where no extension is to be kept, 60 of them
    // fill the 180 exactly and the .jpg is cut away with the rest.
    const struct Row {
        const char* why;
        QString text;
        NameKind kind;
        std::optional<QString> name;
    } rows[] = {
        {"a plain name stays", "IMG_0001.jpg", file, "IMG_0001.jpg"},
        {"a long name keeps its extension", times(300, kDay) + ".jpg", file, times(58, kDay) + ".jpg"},
        {"cut to the very byte", times(200, "a") + ".jpeg", file, times(175, "a") + ".jpeg"},
        {"a multi-byte extension stays whole", times(200, "a") + ".\u65e5\u672c", file,
         times(173, "a") + ".\u65e5\u672c"},
        {"a combined character is never split", times(100, "e\u0301") + ".jpg", file, times(58, "e\u0301") + ".jpg"},
        {"text after a full stop that is no extension is cut", "Dr. Ann Lee " + times(200, "x"), file,
         "Dr. Ann Lee " + times(168, "x")},
        {"a name without extension is cut at its end", times(300, kDay) + ".jpg", other, times(60, kDay)},
        {"a first character longer than the limit leaves nothing", huge + ".jpg", file, std::nullopt},
        {"control characters go, line breaks become spaces", QStringLiteral("Ann\u0000\u0001\nLee\u0085.jpg"), file,
         "Ann Lee .jpg"},
        {"direction controls go, direction marks stay", "Eve\u202egpj.exe \u200f\u2067x\u2069", file,
         "Evegpj.exe \u200fx"},
        {"separators and characters no file system takes", "AC/DC: Live?\\\"<*>|.mp3", file, "AC DC  Live       .mp3"},
        {"a look-alike of a separator", "Oak\uff0fWood\ufe68Grain.jpg", file, "Oak Wood Grain.jpg"},
        {"a lone percent sign stays", "100% oak.jpg", file, "100% oak.jpg"},
        {"escapes are read as what they stand for", "Oak%20Wood%C3%A9.jpg", file, "Oak Wood\u00e9.jpg"},
        {"an escape in the extension", "logo-1.p%6Eg", file, "logo-1.png"},
        {"an escaped escape", "100%2541.jpg", file, "10041.jpg"},
        {"an escaped separator", "AC%2FDC%0ALive.mp3", file, "AC DC Live.mp3"},
        {"an escape that is no UTF-8 loses its sign", "Caf%E9.jpg", file, "CafE9.jpg"},
        {"an escape the cleaning joins loses its sign", "100%\u202e41.jpg", file, "10041.jpg"},
        {"a full-width escape loses its sign", "Oak\uff05\uff12\uff10.jpg", file, "Oak\uff12\uff10.jpg"},
        {"a leading full stop shows", ".hidden.jpg", file, "\u2024hidden.jpg"},
        {"dots beyond the second stay", "...", other, "\u2024.."},
        {"the folder itself", " . ", other, std::nullopt},
        {"the parent folder", "..", file, std::nullopt},
        {"the parent folder escaped", "%2E%2E", file, std::nullopt},
        {"the parent folder in look-alikes", "\uff0e\uff0e", file, std::nullopt},
        {"two dots in one character", "\u2025", other, std::nullopt},
        {"empty", "", file, std::nullopt},
        {"blank", " \t\u3000", other, std::nullopt},
        {"only controls", "\u0001\u202e\u2066", file, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const std::optional<QString> made = safeName(row.text, row.kind);
        // ASSERT leaves the whole test, so the rows after a mismatch are not run. Past this line
        // the made and the expected name are both there or both missing.
        ASSERT_EQ(made.has_value(), row.name.has_value()) << made.value_or("(none)").toStdString();
        if (!made) {
            // Where the rule finds no name, this variant falls back to a fixed word, so its caller
            // still gets one.
            EXPECT_EQ(safeNameOrUntitled(row.text, row.kind), "Untitled");
            continue;
        }
        EXPECT_EQ(made->toStdString(), row.name->toStdString());
        // The limit counts bytes of UTF-8, not the code units of QString: 58 of kDay are 58 units
        // but 174 bytes.
        EXPECT_LE(made->toUtf8().size(), kLongestNameBytes);
        EXPECT_TRUE(isPlainObjectName(QStringLiteral("ANN/rooms/") + *made));
        // A second pass must change nothing, so no readable escape may be left over. Reading
        // 100%2541.jpg once gives 100%41.jpg; with that sign kept, the next pass would make it
        // 100A.jpg.
        EXPECT_EQ(safeName(*made, row.kind), made) << "the rule gives its own names back";
    }
}

TEST(SafeName, ATakenNameIsNumberedBeforeItsExtensionWithinItsLength) {
    constexpr auto file = NameKind::withExtension;
    constexpr auto other = NameKind::withoutExtension;
    // Number 1 leaves the name as it is. The number counts toward the 180 bytes, and the stem
    // gives way to it, not the extension: 58 three-byte characters with " 2" and .jpg make exactly
    // 180, but with " 9999" they would make 183, so one character goes. A space left at the cut or
    // before the extension is dropped, so that the number follows a single space.
    const struct Row {
        QString name;
        int number;
        NameKind kind;
        QString numbered;
    } rows[] = {
        {"Ann Smith Order", 1, other, "Ann Smith Order"},
        {"Ann Smith Order", 2, other, "Ann Smith Order 2"},
        {"J.R. Smith Order", 2, other, "J.R. Smith Order 2"},
        {"Oak Wood.jpg", 3, file, "Oak Wood 3.jpg"},
        {"Oak Wood.jpg", 3, other, "Oak Wood.jpg 3"},
        {"ctlname .jpg", 2, file, "ctlname 2.jpg"},
        {times(180, "a"), 2, other, times(178, "a") + " 2"},
        {times(58, kDay) + ".jpg", 2, file, times(58, kDay) + " 2.jpg"},
        {times(58, kDay) + ".jpg", kHighestNameNumber, file, times(57, kDay) + " 9999.jpg"},
        {times(58, kDay) + " " + kDay, 100, other, times(58, kDay) + " 100"},
    };
    for (const Row& row : rows) {
        const QString numbered = numberedName(row.name, row.number, row.kind);
        EXPECT_EQ(numbered.toStdString(), row.numbered.toStdString());
        EXPECT_LE(numbered.toUtf8().size(), kLongestNameBytes);
        // The numbered name has to be one that the rule itself leaves alone, after the cut as
        // well.
        EXPECT_EQ(safeName(numbered, row.kind), numbered);
    }

    std::vector<QString> asked;
    // The callback answers true for a name that is free. It is asked from the plain name upward
    // and turns down a.jpg and a 2.jpg, so the third question ends the search.
    const auto free = firstFreeName("a.jpg", file, [&](const QString& name) {
        asked.push_back(name);
        return name != "a.jpg" && name != "a 2.jpg";
    });
    EXPECT_EQ(free, "a 3.jpg");
    EXPECT_EQ(asked, (std::vector<QString>{"a.jpg", "a 2.jpg", "a 3.jpg"}));
    int tries = 0;
    // With no name free the search must end by itself. The plain name counts as number 1 and the
    // last one tried carries 9999, which makes 9999 questions before it gives up.
    EXPECT_EQ(firstFreeName("a", other,
                            [&](const QString&) {
                                ++tries;
                                return false;
                            }),
              std::nullopt);
    EXPECT_EQ(tries, kHighestNameNumber);
}

}  // namespace
}  // namespace corvane::platform
