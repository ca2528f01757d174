#pragma once
// A Buy screen state over photos named a.jpg, b.jpg, … (all yes), with the names as handles: the base of
// the tests of the Buy screen's frame, strip and keyboard.

#include "../state/BuyStateFixture.h"

#include <QStringList>

namespace corvane::test {

class BuyFrameTest : public BuyStateTest {
protected:
    /// Replaces the Folio's photos with one yes photo per name ("a" becomes a.jpg), in that order.
    void setPhotos(const QStringList& names);
    QUuid id(const QString& name) const;
    const ImageItem& photo(const QString& name) const;
    /// The names of `ids`, joined ("a b c").
    QString names(const std::vector<QUuid>& ids) const;
    /// Compares the photos named in `list` ("a b c"; "" for none).
    void compareNames(const QString& list);
    /// The compared photos' names.
    QString compared() const { return names(state->photoCompare().ids()); }
    void editPhoto(const QString& name, const std::function<void(ImageItem&)>& edit);
    /// Every photo's decision in name order: "y", "m", "n" or "?" each.
    QString decisions() const;
};

}  // namespace corvane::test
