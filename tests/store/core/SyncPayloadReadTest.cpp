// Reading the payload settings sync exchanges: a "settings" object that holds none of the settings record's
// keys is refused with its own error, whatever the rest of the payload holds, because read it would be the
// built-in settings and a merge would take them as every setting changed and every list emptied; a record
// of an older version, which lacks only the newer keys, reads as always.
#include "model/Json.h"
#include "store/core/StoreRecords.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::store::SyncPayload;

TEST(SyncPayloadReadTest, settingsHoldingNoneOfTheirKeysAreRefused) {
    SyncPayload studio;
    studio.settings.currencyCode = QStringLiteral("EUR");
    studio.frames.resize(1);
    studio.frames[0].name = QStringLiteral("Oak");
    json::Value whole = json::encode(studio).value();
    // An older version's record: the keys added since are missing.
    json::Value older = whole;
    for (const char* newer : {"digitalPriceTiers", "paymentMethods", "framedOptions", "framedTextFields",
                              "printBoxTypes", "albumTypes", "syncTombstones", "welcomeSlides", "presenterMode"})
        older["settings"].erase(newer);
    const auto withSettings = [&](json::Value settings) {
        json::Value payload = whole;
        payload["settings"] = std::move(settings);
        return payload;
    };
    const std::string noSettings(store::kHoldsNoSettings);

    struct Case {
        const char* label;
        json::Value payload;
        std::optional<std::string> refusal;  // the error's text; none: read
    };
    const std::vector<Case> cases{
        {"emptied by another client",
         json::Value{{"settings", json::Value::object()},
                     {"frames", json::Value::array()},
                     {"customLayouts", json::Value::array()}},
         noSettings},
        {"empty settings beside the frames", withSettings(json::Value::object()), noSettings},
        {"only keys this record does not know", withSettings({{"theme", "dark"}}), noSettings},
        {"every key null", withSettings({{"currencyCode", nullptr}, {"vatRatePercent", nullptr}}), noSettings},
        {"no settings at all", json::Value{{"frames", json::Value::array()}, {"customLayouts", json::Value::array()}},
         "missing required key 'settings'"},
        {"a wrong type still names its key", withSettings({{"currencyCode", 5}}),
         "settings.currencyCode: expected a text, found a number"},
        {"an older version's record", older, std::nullopt},
        {"one key of the record", withSettings({{"currencyCode", "EUR"}}), std::nullopt},
        {"this version's record", whole, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = json::decode<SyncPayload>(c.payload);
        if (c.refusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text().toStdString(), *c.refusal);
            continue;
        }
        ASSERT_TRUE(read) << read.error().text().toStdString();
        EXPECT_EQ(read->settings.currencyCode, QStringLiteral("EUR"));
    }
    ASSERT_TRUE(json::decode<SyncPayload>(older));
    EXPECT_EQ(json::decode<SyncPayload>(older)->frames, studio.frames);
}

// Whether a payload that did not read was emptied is the reader's finding, whatever its words: a value quoted in
// the error may say anything.
TEST(SyncPayloadReadTest, anEmptiedPayloadIsToldApartByWhatTheReaderFoundNotByItsWords) {
    using store::SyncPayloadFault;
    const std::string noSettings(store::kHoldsNoSettings);
    const json::Value lists{{"frames", json::Value::array()}, {"customLayouts", json::Value::array()}};
    const auto payload = [&](json::Value settings) {
        json::Value whole = lists;
        whole["settings"] = std::move(settings);
        return QByteArray::fromStdString(whole.dump());
    };
    // A newer version's kind of presentation box, whose name the reader quotes.
    json::Value quoting = json::Value::object();
    quoting["currencyCode"] = "EUR";
    quoting["albumTypes"] = json::Value::array();
    quoting["albumTypes"].push_back(json::Value{{"boxMode", noSettings}});
    struct Case {
        const char* label;
        QByteArray text;
        SyncPayloadFault fault;
    };
    const std::vector<Case> cases{
        {"settings emptied", payload(json::Value::object()), SyncPayloadFault::emptied},
        {"settings emptied, the lists gone as well", R"({"settings":{},"frames":3})", SyncPayloadFault::emptied},
        {"a value quoted in the words of an emptied payload", payload(quoting), SyncPayloadFault::unreadable},
        {"no settings at all", QByteArray::fromStdString(lists.dump()), SyncPayloadFault::unreadable},
        {"the lists missing", R"({"settings":{"currencyCode":"EUR"}})", SyncPayloadFault::unreadable},
        {"settings of the wrong type", R"({"settings":[],"frames":[],"customLayouts":[]})",
         SyncPayloadFault::unreadable},
        {"not an object", "[]", SyncPayloadFault::unreadable},
        {"not JSON", "{\"settings\":", SyncPayloadFault::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = store::readSyncPayload(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().fault, c.fault);
        EXPECT_FALSE(read.error().detail.isEmpty());
    }
    const auto quoted = store::readSyncPayload(cases[2].text);
    EXPECT_TRUE(quoted.error().detail.contains(QString::fromStdString(noSettings))) << "the words are the reader's";
    const auto read = store::readSyncPayload(payload({{"currencyCode", "EUR"}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->settings.currencyCode, QStringLiteral("EUR"));
}
