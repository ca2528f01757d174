// The codec rules every record relies on, as one table: each row reads a JSON text into a small record and
// says what must come out (a value, or an error naming the key).
#include "model/Json.h"
#include "model/ProductCategory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;

namespace {

// One field for each kind of value the codec handles. The initial values of flag, count, amount
// and text are not zero or empty, so a default that was kept can be told from a value that was
// cleared.
struct Sample {
    bool flag = true;
    std::int64_t count = 7;
    double amount = 1.5;
    QString text = QStringLiteral("default");
    QUuid id;
    Date when;
    QByteArray bytes;
    std::vector<std::int64_t> numbers;
    std::optional<QString> note;
    ProductKind kind = ProductKind::single;
    bool operator==(const Sample&) const = default;
};

// Reads each key into the member of the same name. A key that is missing or null leaves the
// default in place, and the optional note goes through the same call as the others. The first bad
// value fails the record under its key.
void readJson(const json::Reader& r, Sample& out) {
    r.field("flag", out.flag)
        .field("count", out.count)
        .field("amount", out.amount)
        .field("text", out.text)
        .field("id", out.id)
        .field("when", out.when)
        .field("bytes", out.bytes)
        .field("numbers", out.numbers)
        .field("note", out.note)
        .field("kind", out.kind);
}

// The order of these calls is the order of the keys in the text, which writingRules compares
// exactly. Use optional for a member that may be absent, as for note, so that its key is left out.
void writeJson(json::Writer& w, const Sample& v) {
    w.field("flag", v.flag)
        .field("count", v.count)
        .field("amount", v.amount)
        .field("text", v.text)
        .field("id", v.id)
        .field("when", v.when)
        .field("bytes", v.bytes)
        .field("numbers", v.numbers)
        .optional("note", v.note)
        .field("kind", v.kind);
}

// Puts samples in a list inside another record, so that the tests can check paths with both an
// index and a nested key, such as samples[1].kind.
struct Holder {
    std::vector<Sample> samples;
    bool operator==(const Holder&) const = default;
};
void readJson(const json::Reader& r, Holder& out) { r.field("samples", out.samples); }
void writeJson(json::Writer& w, const Holder& v) { w.field("samples", v.samples); }

struct ReadCase {
    const char* name;
    const char* json;
    const char* errorPath;  // nullptr: must read
    // Called only for rows that must read. Rows that expect an error leave it empty, and calling
    // an empty function would throw.
    std::function<void(const Sample&)> check;
};

}  // namespace

TEST(Json, readingRules) {
    // Stands ahead of the table because the checks of the two UUID rows capture it by reference
    // and run later, in the loop.
    const QUuid known = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // The number in the out-of-range row is 2 to the power 64 less 1, about twice what a signed
    // 64-bit count can hold, so it must be refused and not wrapped to a negative value.
    const std::vector<ReadCase> cases = {
        {"empty object gives defaults", "{}", nullptr,
         [](const Sample& s) {
             EXPECT_TRUE(s.flag);
             EXPECT_EQ(s.count, 7);
             EXPECT_EQ(s.text, QStringLiteral("default"));
             EXPECT_FALSE(s.note);
         }},
        {"null gives the default", R"({"count":null,"text":null,"note":null})", nullptr,
         [](const Sample& s) { EXPECT_EQ(s.count, 7); EXPECT_EQ(s.text, QStringLiteral("default")); }},
        {"unknown keys ignored", R"({"other":[1,2],"count":3})", nullptr, [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
        {"integer refuses a fraction", R"({"count":4000.5})", "count", nullptr},
        {"integer accepts a whole float", R"({"count":4000.0})", nullptr, [](const Sample& s) { EXPECT_EQ(s.count, 4000); }},
        {"integer refuses a Boolean", R"({"count":true})", "count", nullptr},
        {"integer refuses text", R"({"count":"3"})", "count", nullptr},
        {"integer out of range", R"({"count":18446744073709551615})", "count", nullptr},
        {"double refuses a Boolean", R"({"amount":false})", "amount", nullptr},
        {"double accepts an integer", R"({"amount":3})", nullptr, [](const Sample& s) { EXPECT_EQ(s.amount, 3.0); }},
        {"Boolean refuses a number", R"({"flag":1})", "flag", nullptr},
        {"text refuses a number", R"({"text":1})", "text", nullptr},
        {"UUID lower case reads", R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})", nullptr,
         [&](const Sample& s) { EXPECT_EQ(s.id, known); }},
        {"UUID upper case reads", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"})", nullptr,
         [&](const Sample& s) { EXPECT_EQ(s.id, known); }},
        {"UUID with braces fails", R"({"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}"})", "id", nullptr},
        {"UUID too short fails", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950"})", "id", nullptr},
        {"UUID with a bad digit fails", R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950G"})", "id", nullptr},
        {"date is seconds since 2001", R"({"when":0})", nullptr,
         [](const Sample& s) { EXPECT_EQ(s.when.toDateTime().toString(Qt::ISODate), QStringLiteral("2001-01-01T00:00:00Z")); }},
        {"date keeps fractions", R"({"when":12.25})", nullptr, [](const Sample& s) { EXPECT_EQ(s.when.sinceReference, 12.25); }},
        {"bytes are Base64", R"({"bytes":"aGk="})", nullptr, [](const Sample& s) { EXPECT_EQ(s.bytes, QByteArray("hi")); }},
        {"bad Base64 fails", R"({"bytes":"a*b"})", "bytes", nullptr},
        {"list element failure names its index", R"({"numbers":[1,2.5]})", "numbers[1]", nullptr},
        {"list must be an array", R"({"numbers":{}})", "numbers", nullptr},
        {"enumeration matched exactly", R"({"kind":"Collage"})", nullptr,
         [](const Sample& s) { EXPECT_EQ(s.kind, ProductKind::collage); }},
        {"enumeration case differs", R"({"kind":"collage"})", "kind", nullptr},
        {"enumeration alias", R"({"kind":"Art Panel"})", nullptr, [](const Sample& s) { EXPECT_EQ(s.kind, ProductKind::artPanel); }},
        {"record must be an object", "[1]", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = json::parse<Sample>(QByteArray(c.json));
        // Tests the pointer, not the text: the last row expects an empty path, because a record
        // that is not an object fails as a whole, and that must still count as an expected error.
        if (c.errorPath) {
            ASSERT_FALSE(result) << "read although it should fail";
            EXPECT_EQ(result.error().path, c.errorPath) << result.error().text().toStdString();
        } else {
            // Has to stop the test here on failure, since the check on the next line uses the
            // value.
            ASSERT_TRUE(result) << result.error().text().toStdString();
            c.check(*result);
        }
    }
}

// The first sample reads with its defaults, yet the second fails the whole holder: no partial list
// comes back. Each level adds its part to the path, samples, then [1], then .kind. The text wall
// art is refused because it differs from Wall Art in case.
TEST(Json, nestedFailureFailsTheWholeRecordAndNamesThePath) {
    auto result = json::parse<Holder>(R"({"samples":[{},{"kind":"wall art"}]})");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, "samples[1].kind");
    EXPECT_EQ(result.error().message, "Unknown ProductKind wall art");
    EXPECT_EQ(result.error().text(), QStringLiteral("samples[1].kind: Unknown ProductKind wall art"));
}

TEST(Json, writingRules) {
    Sample s;
    s.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // This kind also reads from the older spelling Art Panel, so it shows which of its texts is
    // used for writing.
    s.kind = ProductKind::artPanel;
    s.bytes = "hi";
    auto text = json::serialize(s);
    ASSERT_TRUE(text);
    // Field order, upper-case UUID, absent optional left out, alias written as the current text, compact.
    EXPECT_EQ(text->toStdString(),
              R"({"flag":true,"count":7,"amount":1.5,"text":"default","id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
              R"("when":0.0,"bytes":"aGk=","numbers":[],"kind":"Wall Art"})");
    // Reading the text back must give an equal record, although the UUID changed case and the note
    // was left out.
    auto back = json::parse<Sample>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);

    s.note = QStringLiteral("n");
    EXPECT_TRUE(json::serialize(s)->contains(R"("note":"n")"));
}

TEST(Json, nonFiniteNumbersFailToWrite) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Holder h;
        // Two samples with only the second one bad, so the path must name the right element: an
        // index that was missing or stuck at 0 would show.
        h.samples.resize(2);
        h.samples[1].amount = bad;
        auto text = json::serialize(h);
        ASSERT_FALSE(text);
        EXPECT_EQ(text.error().path, "samples[1].amount");
    }
    // A raw tree with a NaN is refused at the text stage too, instead of being written as null.
    json::Value raw = {{"a", std::nan("")}};
    EXPECT_FALSE(json::dumpText(raw));
}

TEST(Json, malformedTextIsAnError) {
    auto result = json::parse<Sample>("{\"count\": 1");
    ASSERT_FALSE(result);
    // Only asks for some message, because the wording for broken syntax is not fixed by this test.
    EXPECT_FALSE(result.error().message.empty());
}

// Text nesting arrays and objects deeper than any record is refused where it is read, before anything walks it (the
// library copies, compares and writes a value one call per level): at any depth past the bound, in any key.
TEST(Json, nestingPastTheBoundIsRefusedWhereTheTextIsRead) {
    // Gives text such as [[]] for 2 levels, without spaces.
    const auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // The bound counts the record's own braces as one level. With a bound of 64, an object around
    // 63 arrays reads and one around 64 arrays does not. The object row nests 70 levels around a
    // single number, so objects are counted as well as arrays.
    const struct {
        const char* name;
        QByteArray text;
        bool reads;
    } rows[] = {
        {"a record holding arrays to the bound", R"({"other":)" + nested(json::kDeepestNesting - 1) + "}", true},
        {"a record holding arrays one past it", R"({"other":)" + nested(json::kDeepestNesting) + "}", false},
        {"arrays alone one past it", nested(json::kDeepestNesting + 1), false},
        {"a hundred thousand levels in a list of records", R"({"samples":[{"kind":)" + nested(100'000) + "}]}", false},
        {"objects past it", QByteArray(70, '{').replace("{", R"({"a":)") + "1" + QByteArray(70, '}'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = json::parseText(row.text);
        ASSERT_EQ(parsed.has_value(), row.reads);
        if (row.reads) {
            // Copying and writing walk the value level by level, so at the deepest accepted
            // nesting both must still work. The texts have no spaces, so an equal length shows
            // that no level was lost.
            const json::Value copy = *parsed;
            EXPECT_EQ(copy.dump().size(), std::size_t(row.text.size()));
            continue;
        }
        EXPECT_EQ(parsed.error().text(), QStringLiteral("arrays and objects nest deeper than 64 levels"));
        // Reading into a record must give the same error as reading the bare text. The depth
        // therefore has to be checked before keys are looked up, since Holder does not know the
        // key other, and before a bare array is refused for not being an object.
        const auto record = json::parse<Holder>(row.text);
        ASSERT_FALSE(record);
        EXPECT_EQ(record.error().text(), parsed.error().text());
    }
}

// A text longer than a record holds is kept cut at the bound where it is read, counted in UTF-16 code units however
// it is written, at a whole character (a pair of code units, or a letter and the marks joined to it, is never split),
// and the read goes on; the cut is named by its path for the read that collects cuts. An id or the name of a case
// that long is none, told by its start. A record holding a longer text is not written.
TEST(Json, textsPastTheBoundAreKeptCutAtAWholeCharacterAndNamed) {
    // The count comes first and is checked in each row, to show that a cut text does not cost the
    // record its other fields.
    const auto sample = [](const QByteArray& field, const QByteArray& text) {
        return "{\"count\":3,\"" + field + "\":\"" + text + "\"}";
    };
    const QByteArray longest(json::kLongestText, 'a');
    // 100,000 characters take 200,000 bytes here, so a bound counted in bytes would wrongly cut
    // this text.
    const QByteArray accents = QString(json::kLongestText, QChar(0xE9)).toUtf8();  // two bytes each
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each smile is two code units, so 50,000 of them fill the bound exactly.
    const QByteArray smiles = smile.repeated(json::kLongestText / 2).toUtf8();
    const QString a(json::kLongestText, u'a');
    // With a letter in front of the smiles the text is 100,001 units and the bound falls inside
    // the last pair, so the whole smile goes and 99,999 units stay. In the last row the letter e
    // would just fit but its mark would not, so both are dropped, again leaving 99,999.
    const struct {
        const char* name;
        QByteArray text;
        const char* cutAt;  // nullptr: read whole
        QString kept;       // the text or note read
    } rows[] = {
        {"a text at the bound", sample("text", longest), nullptr, a},
        {"two bytes a character, at the bound", sample("text", accents), nullptr,
         QString(json::kLongestText, QChar(0xE9))},
        {"two code units a character, at the bound", sample("text", smiles), nullptr,
         smile.repeated(json::kLongestText / 2)},
        {"escapes at the bound", sample("text", QByteArray("\\u0061").repeated(json::kLongestText)), nullptr, a},
        {"a text one past it", sample("text", longest + "a"), "text", a},
        {"a text of a megabyte", sample("text", QByteArray(1 << 20, 'a')), "text", a},
        {"escapes past it", sample("text", QByteArray("\\u0061").repeated(json::kLongestText + 9)), "text", a},
        {"an optional text past it", sample("note", smiles + "\xC3\xA9"), "note",
         smile.repeated(json::kLongestText / 2)},
        {"a character of two code units across the bound", sample("text", "a" + smiles), "text",
         u'a' + smile.repeated(json::kLongestText / 2 - 1)},
        {"a letter and its mark across the bound", sample("text", longest.left(json::kLongestText - 1) + "e\xCC\x81"),
         "text", a.left(json::kLongestText - 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The read is not handed the collector, so it has to be in place before parse runs. A new
        // one for each row keeps the paths of one row out of the next.
        const json::TextCuts cuts;
        const auto read = json::parse<Sample>(row.text);
        ASSERT_TRUE(read) << read.error().text().toStdString();
        EXPECT_EQ(read->count, 3);
        // The note is set only in the row that tests it; in the others the tested field is text.
        EXPECT_EQ(read->note ? *read->note : read->text, row.kept);
        EXPECT_EQ(cuts.paths(), row.cutAt ? std::vector<std::string>{row.cutAt} : std::vector<std::string>{});
        // A text that was cut on reading is within the bound, so the record can be written again
        // without an error.
        EXPECT_TRUE(json::serialize(*read).has_value());
    }

    // Each cut once, by its path, also in a list; a read that collects none cuts all the same.
    const QByteArray many = "{\"samples\":[{},{\"text\":\"" + longest + "b\",\"note\":\"" + longest + "c\"}]}";
    {
        const json::TextCuts cuts;
        const auto read = json::parse<Holder>(many);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->samples[1].text, a);
        EXPECT_EQ(cuts.paths(), (std::vector<std::string>{"samples[1].text", "samples[1].note"}));
    }
    // The collector above ended with its block, so this read runs without one and must still cut
    // the text.
    const auto uncollected = json::parse<Holder>(many);
    ASSERT_TRUE(uncollected);
    EXPECT_EQ(uncollected->samples[1].text, a);

    // A shortened id or case name could not stand for the original, so these rows fail the read
    // instead of being cut. The last two rows are far below the text bound: there only the
    // quotation in the message is shortened, and 61 characters are already too many to repeat
    // whole.
    const struct {
        const char* name;
        QByteArray text;
        const char* error;
    } refused[] = {
        {"an id past it", sample("id", longest + longest),
         "id: invalid UUID aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u2026"},
        {"the name of a case past it", sample("kind", longest + "a"),
         "kind: Unknown ProductKind aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u2026"},
        {"an id that is none, repeated by its start", sample("id", QByteArray(70, 'x')),
         "id: invalid UUID xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026"},
        {"a case there is none of, repeated by its start", sample("kind", QByteArray(61, 'x')),
         "kind: Unknown ProductKind xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const auto read = json::parse<Sample>(row.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().text().toStdString(), row.error);
    }

    Holder holder{std::vector<Sample>(2)};
    // Built in memory because reading would have cut it. One unit over the bound is enough to stop
    // the write, which reports the path and both lengths and does not shorten the text silently.
    holder.samples[1].text = QString(json::kLongestText + 1, QLatin1Char('a'));
    const auto written = json::serialize(holder);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text().toStdString(),
              "samples[1].text: a text of 100,001 characters is longer than the 100,000 a text may hold");
}
