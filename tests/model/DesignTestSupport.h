#pragma once
// Small helpers shared by the record tests: encode a record, list its keys, drop or null a key and
// read the result back.

#include "model/Json.h"

#include <QRectF>
#include <QUuid>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

/// An id the record tests give to a photo, a tag or an option (as text and as a QUuid).
inline constexpr const char* kId = "6F1C2B7E-0A4D-4F5B-9C3E-2D8A1B7C6E50";
inline const QUuid kPhoto = QUuid::fromString(QStringLiteral("{6f1c1a4e-0b7d-4f5e-9a55-3c2b1d0e9f88}"));

/// The record as a JSON object; fails the test when it cannot be written.
template <class T>
json::Value encoded(const T& value) {
    auto v = json::encode(value);
    EXPECT_TRUE(v.has_value()) << (v ? "" : v.error().text().toStdString());
    return v ? *v : json::Value::object();
}

/// The keys of a JSON object in the order they were written.
inline std::vector<std::string> keysOf(const json::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

inline json::Value without(json::Value object, const std::string& key) {
    object.erase(key);
    return object;
}

inline json::Value withValue(json::Value object, const std::string& key, json::Value value) {
    object[key] = std::move(value);
    return object;
}

/// Rectangles equal up to floating-point error.
inline void expectRect(const QRectF& actual, const QRectF& expected, const std::string& what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-12) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-12) << what;
}

}  // namespace corvane::test
