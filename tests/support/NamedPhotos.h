#pragma once
// Photos named in tests by their file name without ".jpg": a photo library filled with decided photos "a",
// "b", ..., looked up, listed and edited by those names. Each function takes the library itself or anything
// that hands one out (the document). Header only: the store is linked by the programs that use it.

#include "model/ImageItem.h"
#include "store/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <vector>

namespace corvane::test::named_photos {

/// The photo library of `owner`, or `owner` itself when it is one.
template <class Owner>
auto& library(Owner& owner) {
    if constexpr (requires { owner.photoLibrary(); })
        return owner.photoLibrary();
    else
        return owner;
}

/// Replaces the store's photos with one decided "Yes" photo per name, in the order given.
template <class Owner>
void set(Owner& store, const QStringList& names) {
    std::vector<ImageItem> items;
    for (const QString& name : names) {
        ImageItem photo;
        photo.filename = name + QStringLiteral(".jpg");
        photo.displayPath = QStringLiteral("/display/") + name + QStringLiteral(".jpg");
        photo.decision = Decision::yes;
        items.push_back(photo);
    }
    library(store).setItems(std::move(items));
}

/// The photo of that name; a test failure and an empty photo when there is none.
template <class Owner>
const ImageItem& find(const Owner& store, const QString& name) {
    const auto& items = library(store).items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const ImageItem& p) { return p.filename == name + QStringLiteral(".jpg"); });
    if (it != items.end()) return *it;
    ADD_FAILURE() << "no photo " << name.toStdString();
    static const ImageItem none;
    return none;
}

/// The names of the photos, space-separated in the order given; "?" for an id the store does not hold.
template <class Owner>
QString names(const Owner& store, const std::vector<QUuid>& ids) {
    QStringList out;
    for (const QUuid& wanted : ids) {
        const auto& items = library(store).items();
        const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == wanted; });
        out.append(it == items.end() ? QStringLiteral("?") : it->filename.chopped(4));
    }
    return out.join(QLatin1Char(' '));
}

/// The ids of a space-separated list of names.
template <class Owner>
std::vector<QUuid> ids(const Owner& store, const QString& list) {
    std::vector<QUuid> out;
    for (const QString& name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out.push_back(find(store, name).id);
    return out;
}

/// Edits the photo of that name through the store.
template <class Owner>
void edit(Owner& store, const QString& name, const std::function<void(ImageItem&)>& change) {
    std::vector<ImageItem> items = library(store).items();
    for (ImageItem& p : items)
        if (p.filename == name + QStringLiteral(".jpg")) change(p);
    library(store).setItems(std::move(items));
}

}  // namespace corvane::test::named_photos
