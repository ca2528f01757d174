#pragma once
// A named package at a fixed price that the cart adds to an order as one line. Plain value held in the
// settings record's `collections`.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

namespace corvane {

struct CollectionPreset {
    QUuid id = QUuid::createUuid();
    QString name;  ///< title of the package's cart line
    double price = 0;

    bool operator==(const CollectionPreset&) const = default;
};

// Every key ("id", "name", "price") is required on reading.
void readJson(const json::Reader& r, CollectionPreset& out);
void writeJson(json::Writer& w, const CollectionPreset& value);

}  // namespace corvane
