/*
 * Fills the store with photos known by short names and reads the results back as short strings
 * that tests can compare. A photo's name is its filename without ".jpg", and the lookups rely on
 * that ending. Changes to photos go in as a whole list through setItems, and reads search the
 * store's current list.
 */
#include "BuyFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {

void BuyFrameTest::setPhotos(const QStringList& names) {
    std::vector<ImageItem> items;
    for (const QString& name : names) {
        ImageItem photo;
        photo.filename = name + QStringLiteral(".jpg");
        photo.displayPath = QStringLiteral("/display/") + name + QStringLiteral(".jpg");
        photo.decision = Decision::yes;
        items.push_back(photo);
    }
    store->setItems(std::move(items));
}

// The reference points into the store's list, so look the photo up again after setPhotos or
// editPhoto.
const ImageItem& BuyFrameTest::photo(const QString& name) const {
    const auto& items = store->items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const ImageItem& p) { return p.filename == name + QStringLiteral(".jpg"); });
    if (it != items.end()) return *it;
    ADD_FAILURE() << "no photo " << name.toStdString();
    // The empty photo is static so that the reference outlives the call. The failure is recorded,
    // but the test runs on.
    static const ImageItem none;
    return none;
}

QUuid BuyFrameTest::id(const QString& name) const { return photo(name).id; }

QString BuyFrameTest::names(const std::vector<QUuid>& ids) const {
    QStringList out;
    for (const QUuid& wanted : ids) {
        const auto& items = store->items();
        const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == wanted; });
        // An ID the store does not hold shows as "?", and chopped(4) takes off ".jpg".
        out.append(it == items.end() ? QStringLiteral("?") : it->filename.chopped(4));
    }
    return out.join(QLatin1Char(' '));
}

void BuyFrameTest::compareNames(const QString& list) {
    std::vector<QUuid> ids;
    for (const QString& name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) ids.push_back(id(name));
    state->photoCompare().setIDs(ids);
}

void BuyFrameTest::editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit) {
    std::vector<ImageItem> items = store->items();
    for (ImageItem& item : items)
        if (item.filename == name + QStringLiteral(".jpg")) edit(item);
    store->setItems(std::move(items));
}

QString BuyFrameTest::decisions() const {
    std::vector<ImageItem> items = store->items();
    std::sort(items.begin(), items.end(),
              [](const ImageItem& a, const ImageItem& b) { return a.filename < b.filename; });
    QString out;
    // The decision's number picks the letter, so this string has to keep the order of the Decision
    // values. Sorting by filename first makes the result independent of the store's order.
    for (const ImageItem& item : items) out += QLatin1Char("?ymn"[int(item.decision)]);
    return out;
}

}  // namespace corvane::test
