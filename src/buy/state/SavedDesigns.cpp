#include "buy/state/SavedDesigns.h"

#include "buy/state/BuyState.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/ContentStore.h"

#include <QImage>

#include <algorithm>

namespace corvane::buy {

SavedDesign savedDesign(const ComparedProduct& item) {
    SavedDesign record;
    record.id = item.id;
    record.title = item.title;
    record.sizeText = item.sizeText;
    record.price = item.price;
    record.imageFile = item.imageFile.value_or(QString());
    record.design = item.design;
    record.outerW = item.outerW;
    record.outerH = item.outerH;
    return record;
}

std::optional<ComparedProduct> comparedProduct(const SavedDesign& record) {
    if (record.imageFile.isEmpty()) return std::nullopt;
    const std::optional<QString> path =
        platform::fileInFolder(platform::DataFolders::designsFolder(), record.imageFile);
    if (!path) return std::nullopt;
    QImage image(*path);
    if (image.isNull()) return std::nullopt;
    ComparedProduct item;
    item.id = record.id;
    item.image = std::move(image);
    item.title = record.title;
    item.sizeText = record.sizeText;
    item.price = record.price;
    item.design = record.design;
    item.imageFile = record.imageFile;
    item.outerW = record.outerW;
    item.outerH = record.outerH;
    return item;
}

void persistSavedDesigns(BuyState& state) {
    std::vector<SavedDesign> records;
    for (const ComparedProduct& item : state.buyCompare().items()) records.push_back(savedDesign(item));
    state.store().setSavedDesigns(std::move(records));
    state.store().markFolioDirtyAndScheduleSave();
}

void loadSavedDesigns(BuyState& state) {
    const std::vector<SavedDesign>& records = state.store().savedDesigns();
    const std::vector<ComparedProduct>& items = state.buyCompare().items();
    if (std::equal(records.begin(), records.end(), items.begin(), items.end(),
                   [](const SavedDesign& r, const ComparedProduct& i) { return r.id == i.id; }))
        return;
    std::vector<ComparedProduct> rebuilt;
    for (const SavedDesign& record : records)
        if (auto item = comparedProduct(record)) rebuilt.push_back(std::move(*item));
    state.buyCompare().setItems(std::move(rebuilt));
}

}  // namespace corvane::buy
