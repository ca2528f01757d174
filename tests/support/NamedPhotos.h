#pragma once
// Photos named in tests by their file name without ".jpg": a store filled with decided photos "a", "b", ...,
// looked up, listed and edited by those names. Header only: the store is linked by the programs that use it.

#include "model/ImageItem.h"
#include "store/ContentStore.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <vector>

namespace corvane::test::named_photos {

/// Replaces the store's photos with one decided "Yes" photo per name, in the order given.
inline void set(store::ContentStore& store, const QStringList& names) {
    std::vector<ImageItem> items;
    for (const QString& name : names) {
        ImageItem photo;
        photo.filename = name + QStringLiteral(".jpg");
        photo.displayPath = QStringLiteral("/display/") + name + QStringLiteral(".jpg");
        photo.decision = Decision::yes;
        items.push_back(photo);
    }
    store.setItems(std::move(items));
}

/// The photo of that name; a test failure and an empty photo when there is none.
inline const ImageItem& find(const store::ContentStore& store, const QString& name) {
    const auto& items = store.items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const ImageItem& p) { return p.filename == name + QStringLiteral(".jpg"); });
    if (it != items.end()) return *it;
    ADD_FAILURE() << "no photo " << name.toStdString();
    static const ImageItem none;
    return none;
}

/// The names of the photos, space-separated in the order given; "?" for an id the store does not hold.
inline QString names(const store::ContentStore& store, const std::vector<QUuid>& ids) {
    QStringList out;
    for (const QUuid& wanted : ids) {
        const auto& items = store.items();
        const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == wanted; });
        out.append(it == items.end() ? QStringLiteral("?") : it->filename.chopped(4));
    }
    return out.join(QLatin1Char(' '));
}

/// The ids of a space-separated list of names.
inline std::vector<QUuid> ids(const store::ContentStore& store, const QString& list) {
    std::vector<QUuid> out;
    for (const QString& name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out.push_back(find(store, name).id);
    return out;
}

/// Edits the photo of that name through the store.
inline void edit(store::ContentStore& store, const QString& name, const std::function<void(ImageItem&)>& change) {
    std::vector<ImageItem> items = store.items();
    for (ImageItem& p : items)
        if (p.filename == name + QStringLiteral(".jpg")) change(p);
    store.setItems(std::move(items));
}

}  // namespace corvane::test::named_photos
