#include "store/core/SyncedLists.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane::store {

QString digitalTierLabel(const DigitalPriceTier& tier) {
    QString label = QString::number(tier.minQty);
    if (tier.maxQty) label += QChar(0x2013) + QString::number(*tier.maxQty);
    return label + QStringLiteral(" files");
}

QString sizeLabel(const SizePreset& size) {
    // QString::number's 'g' is the C-locale %g: six significant digits, no trailing zeros.
    return QString::number(size.widthInches, 'g', 6) + QChar(0x00D7) + QString::number(size.heightInches, 'g', 6) +
           QLatin1Char('"');
}

std::optional<QByteArray> sortedJsonText(const json::Value& value) {
    try {
        // The plain json type keeps its object keys in a sorted map, so converting sorts every level.
        return QByteArray::fromStdString(nlohmann::json(value).dump());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool addDeletionRecords(std::vector<SyncTombstone>& records, std::vector<SyncTombstone> made) {
    if (made.empty()) return false;
    std::erase_if(records, [&](const SyncTombstone& held) {
        return std::any_of(made.begin(), made.end(), [&](const SyncTombstone& t) { return t.id == held.id; });
    });
    records.insert(records.begin(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return true;
}

}  // namespace corvane::store
