#include "ChooseFixture.h"
#include "support/QuietStoreHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {

void ChooseTest::SetUp() {
    IsolatedTest::SetUp();
    m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/choose-prefs.ini"));
    m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    m_store = std::make_unique<store::ContentStore>(quietStoreHooks(*m_prefs));
    m_store->editSettings([](AppSettings& settings) { settings.tags.clear(); });
    m_choose = std::make_unique<choose::ChooseController>(*m_store, prompter,
                                                          [this](const QString& path) { prefetched.append(path); });
}

void ChooseTest::TearDown() {
    m_choose.reset();
    m_store->flushPendingSave();
    m_store.reset();
    m_prefs.reset();
    IsolatedTest::TearDown();
}

void ChooseTest::setPhotos(const QStringList& names) {
    std::vector<ImageItem> items;
    for (const QString& name : names) {
        ImageItem photo;
        photo.filename = name + QStringLiteral(".jpg");
        photo.displayPath = QStringLiteral("/display/") + name + QStringLiteral(".jpg");
        photo.decision = Decision::yes;
        items.push_back(photo);
    }
    m_store->setItems(std::move(items));
}

const ImageItem& ChooseTest::photo(const QString& name) const {
    const auto& items = m_store->items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const ImageItem& p) { return p.filename == name + QStringLiteral(".jpg"); });
    if (it != items.end()) return *it;
    ADD_FAILURE() << "no photo " << name.toStdString();
    static const ImageItem none;
    return none;
}

QUuid ChooseTest::id(const QString& name) const { return photo(name).id; }

QString ChooseTest::names(const std::vector<QUuid>& ids) const {
    QStringList out;
    for (const QUuid& wanted : ids) {
        const auto& items = m_store->items();
        const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == wanted; });
        out.append(it == items.end() ? QStringLiteral("?") : it->filename.chopped(4));
    }
    return out.join(QLatin1Char(' '));
}

void ChooseTest::compareNames(const QString& list) {
    std::vector<QUuid> ids;
    for (const QString& name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) ids.push_back(id(name));
    m_choose->compare().setIDs(ids);
}

QString ChooseTest::anchor() const {
    const auto& anchor = m_choose->selectionAnchor();
    return anchor ? names({*anchor}) : QStringLiteral("none");
}

void ChooseTest::editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit) {
    std::vector<ImageItem> items = m_store->items();
    for (ImageItem& p : items)
        if (p.filename == name + QStringLiteral(".jpg")) edit(p);
    m_store->setItems(std::move(items));
}

}  // namespace corvane::test
