#pragma once
// A store in a private data folder with photos named a.jpg, b.jpg, … (all yes), a scripted prompter and
// the Choose screen's controller over them, for the tests of the Choose section.

#include "choose/ChooseController.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "store/ContentStore.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/TestEnvironment.h"

#include <QStringList>

#include <memory>

namespace corvane::test {

class ChooseTest : public IsolatedTest {
protected:
    void SetUp() override;
    void TearDown() override;

    store::ContentStore& store() { return *m_store; }
    platform::Preferences& prefs() { return *m_prefs; }
    choose::ChooseController& choose() { return *m_choose; }
    choose::CompareSession& compare() { return m_choose->compare(); }

    /// Replaces the Folio's photos with one yes photo per name ("a" becomes a.jpg), in that order.
    void setPhotos(const QStringList& names);
    /// The id of the photo named `name` (without ".jpg").
    QUuid id(const QString& name) const;
    /// The names of `ids`, joined ("a b c").
    QString names(const std::vector<QUuid>& ids) const;
    const ImageItem& photo(const QString& name) const;
    /// Compares the photos named in `list` ("a b c"; "" for none).
    void compareNames(const QString& list);
    /// The compared photos' names ("a b c").
    QString compared() const { return names(m_choose->compare().ids()); }
    /// The name of the shift-click anchor, or "none".
    QString anchor() const;
    /// Edits the photo named `name` in the store.
    void editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit);

    platform::ScriptedPrompter prompter;
    QStringList prefetched;  ///< display paths handed to the prefetch, in order

private:
    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::ContentStore> m_store;
    std::unique_ptr<choose::ChooseController> m_choose;
};

}  // namespace corvane::test
