/*
 * Gives the Buy screen tests short photo names in place of ids: most methods hand the fixture's
 * store to the shared named-photo helpers, so each lookup reads the Folio as it is at that moment.
 */
#include "buy/screen/BuyFrameFixture.h"

#include "store/PhotoLibrary.h"
#include "support/NamedPhotos.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {

void BuyFrameTest::setPhotos(const QStringList& names) { named_photos::set(*store, names); }

const ImageItem& BuyFrameTest::photo(const QString& name) const { return named_photos::find(*store, name); }

QUuid BuyFrameTest::id(const QString& name) const { return photo(name).id; }

QString BuyFrameTest::names(const std::vector<QUuid>& ids) const { return named_photos::names(*store, ids); }

void BuyFrameTest::compareNames(const QString& list) { state->photoCompare().setIDs(named_photos::ids(*store, list)); }

void BuyFrameTest::editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit) {
    named_photos::edit(*store, name, edit);
}

QString BuyFrameTest::decisions() const {
    std::vector<ImageItem> items = store->photoLibrary().items();
    std::sort(items.begin(), items.end(),
              [](const ImageItem& a, const ImageItem& b) { return a.filename < b.filename; });
    QString out;
    // The decision's number picks the letter, so its values must stay 0 to 3 in the order of
    // "?ymn": a yes, a maybe and a no read "ymn".
    for (const ImageItem& item : items) out += QLatin1Char("?ymn"[int(item.decision)]);
    return out;
}

}  // namespace corvane::test
