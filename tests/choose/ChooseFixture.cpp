/*
 * Builds a fresh content store and Choose controller for each test and takes them down again.
 * SetUp chains preferences, store and controller, each made from the one before; the helpers then
 * reach photos by name through named_photos and the comparison through the controller's compare
 * session. SetUp has to run before a helper is called, since these pointers are empty until then.
 */
#include "ChooseFixture.h"
#include "store/FolioDocument.h"
#include "support/NamedPhotos.h"
#include "support/QuietStoreHooks.h"

#include <gtest/gtest.h>

namespace corvane::test {

void ChooseTest::SetUp() {
    IsolatedTest::SetUp();
    m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/choose-prefs.ini"));
    m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    m_store = std::make_unique<store::ContentStore>(quietStoreHooks(*m_prefs));
    m_store->catalogue().editSettings([](AppSettings& settings) { settings.tags.clear(); });
    m_choose = std::make_unique<choose::ChooseController>(
        choose::ChooseController::FolioParts{m_store->photoLibrary(), m_store->orderBook(), m_store->catalogue(),
                                             m_store->document()},
        prompter, [this](const QString& path) { prefetched.append(path); });
}

void ChooseTest::TearDown() {
    // Goes in the reverse order of building: the controller works on parts of the store, and the
    // pending save is flushed while the store and its preferences still exist.
    m_choose.reset();
    m_store->flushPendingSave();
    m_store.reset();
    m_prefs.reset();
    IsolatedTest::TearDown();
}

void ChooseTest::setPhotos(const QStringList& names) { named_photos::set(*m_store, names); }

const ImageItem& ChooseTest::photo(const QString& name) const { return named_photos::find(*m_store, name); }

QUuid ChooseTest::id(const QString& name) const { return photo(name).id; }

QString ChooseTest::names(const std::vector<QUuid>& ids) const { return named_photos::names(*m_store, ids); }

void ChooseTest::compareNames(const QString& list) { m_choose->compare().setIDs(named_photos::ids(*m_store, list)); }

QString ChooseTest::anchor() const {
    const auto& anchor = m_choose->selectionAnchor();
    return anchor ? names({*anchor}) : QStringLiteral("none");
}

void ChooseTest::editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit) {
    named_photos::edit(*m_store, name, edit);
}

}  // namespace corvane::test
