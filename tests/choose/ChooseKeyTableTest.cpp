// Every key of the running Choose screen, as a table: each command's keys and the presses next to them (other
// modifiers, typed into a text field, in another window, held down), what each changes and whether the
// press went on to the widget with the focus.
#include "ChooseFixture.h"
#include "ChoosePage.h"
#include "choose/ChooseView.h"
#include "support/KeyTable.h"
#include "support/NamedPhotos.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Each row gives a name, the photos to compare, the key and modifiers, where the press goes,
// whether the key is held, and the expected result. The result is taken or passed, followed by the
// facts the press changed, in the order facts() lists them. For bucket 2 on b, compared goes from
// b to c and decisions from yyyy to ymyy; a fact the row doesn't name is one the press left alone.
class ChooseKeyTableTest : public ChooseTest {
protected:
    // The settings' tag list is replaced as a whole, so K belongs to Kiss and J to no tag. The
    // tag's id is kept because facts() looks for it in the photos' tagIDs.
    void SetUp() override {
        ChooseTest::SetUp();
        m_page = std::make_unique<ChoosePage>(store(), prompter);
        TagDef kiss;
        kiss.name = QStringLiteral("Kiss");
        kiss.key = QStringLiteral("K");
        store().catalogue().editSettings([&](AppSettings& s) { s.tags = {kiss}; });
        m_kiss = kiss.id;
    }
    // The page was built over the store and the prompter, so it goes before the base TearDown
    // destroys the store.
    void TearDown() override {
        m_page.reset();
        ChooseTest::TearDown();
    }

    /// A fresh screen over photos a, b, c and d (all yes), comparing the photos `state` names.
    QWidget* prepare(const QString& state) {
        // The photos are set anew for each row, so marks, tags and decisions left by the row
        // before don't carry over.
        setPhotos({"a", "b", "c", "d"});
        choose::ChooseView& view = m_page->open();
        // The comparison is set on the controller of the page's view, the one facts() reads, and
        // not on the fixture's choose(). An empty state stands for nothing compared.
        view.controller().compare().setIDs(named_photos::ids(store(), state));
        // Handles the events queued by opening the view and setting the comparison, so they are
        // done with before the key is pressed.
        QApplication::processEvents();
        // The prompter's list of questions grows from row to row, so its size here is the zero
        // point for the row. With two questions asked before and one during the row, facts()
        // reports 3 - 2 = 1.
        m_askedBefore = prompter.asked().size();
        return m_page->window.get();
    }
    // Gives one name=value string per fact, with the names the rows use. The values are read from
    // the open view's controller and the store at the time of the call, so a call before the press
    // can be compared with one after it.
    QStringList facts() {
        const choose::ChooseController& shown = m_page->view->controller();
        QString decisions;
        QStringList favourites, blackAndWhite, kissed;
        for (const ImageItem& photo : store().photoLibrary().items()) {
            // Drops the four characters of .jpg, leaving a from a.jpg.
            const QString name = photo.filename.chopped(4);
            // The decision's number picks the letter: 1 is y, 2 is m, 3 is n, and 0 is the
            // question mark. The letters follow the library's photo order, so a maybe on b among a
            // b c d reads ymyy.
            decisions += QLatin1Char("?ymn"[int(photo.decision)]);
            if (photo.isFavorite) favourites << name;
            if (photo.blackAndWhite) blackAndWhite << name;
            if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), m_kiss) != photo.tagIDs.end()) kissed << name;
        }
        // An empty list leaves nothing after the equals sign, which is why a cleared comparison
        // appears in the rows as a bare compared= with no names. The order of these strings has to
        // match the order of facts within a row's result.
        return {QStringLiteral("compared=") + names(shown.compare().ids()),
                QStringLiteral("decisions=") + decisions,
                QStringLiteral("favourites=") + favourites.join(QLatin1Char(' ')),
                QStringLiteral("bw=") + blackAndWhite.join(QLatin1Char(' ')),
                QStringLiteral("kiss=") + kissed.join(QLatin1Char(' ')),
                QStringLiteral("zoom=") + QString::number(shown.compare().zoom()),
                QStringLiteral("quickTag=") + (shown.quickTagActive() ? QStringLiteral("on") : QStringLiteral("off")),
                QStringLiteral("asked=") + QString::number(prompter.asked().size() - m_askedBefore)};
    }
    // Both functions capture this and go through m_page, so they can be called only while the test
    // object and its page exist.
    KeyScreen screen() {
        return {[this](const QString& state) { return prepare(state); }, [this] { return facts(); }};
    }

private:
    std::unique_ptr<ChoosePage> m_page;
    QUuid m_kiss;
    qsizetype m_askedBefore = 0;
};

using namespace keys;

// A step needs exactly one compared photo and no Shift, Ctrl or Alt: b goes to c or a, while a c
// or nothing lets the arrow pass. At either end the press is still taken although nothing changes,
// so it doesn't reach the focused widget. Up and down are taken even with nothing compared, but
// not from a field or another window.
TEST_F(ChooseKeyTableTest, SelectingStepsAndArrows) {
    expectKeyTable(
        screen(),
        {
            {"select all", "", Qt::Key_A, ctrl, here, false, "taken: compared=a b c d"},
            {"select all, held", "", Qt::Key_A, ctrl, here, true, "taken: compared=a b c d"},
            {"select all with Shift: a menu's", "", Qt::Key_A, ctrl | shift, here, false, "passed"},
            {"select all with Alt", "", Qt::Key_A, ctrl | alt, here, false, "taken: compared=a b c d"},
            {"select all in a field", "", Qt::Key_A, ctrl, field, false, "passed"},
            {"select all in another window", "", Qt::Key_A, ctrl, elsewhere, false, "passed"},
            {"A alone", "a c", Qt::Key_A, {}, here, false, "passed"},
            {"deselect all", "a c", Qt::Key_D, ctrl, here, false, "taken: compared="},
            {"deselect all with Shift: single screen's", "a c", Qt::Key_D, ctrl | shift, here, false, "passed"},
            {"D alone", "a c", Qt::Key_D, {}, here, false, "passed"},
            {"deselect all in a field", "a c", Qt::Key_D, ctrl, field, false, "passed"},
            {"step right", "b", Qt::Key_Right, {}, here, false, "taken: compared=c"},
            {"step left", "b", Qt::Key_Left, {}, here, false, "taken: compared=a"},
            {"step right, held", "b", Qt::Key_Right, {}, here, true, "taken: compared=c"},
            {"step right from the last", "d", Qt::Key_Right, {}, here, false, "taken"},
            {"step left from the first", "a", Qt::Key_Left, {}, here, false, "taken"},
            {"step with Shift", "b", Qt::Key_Right, shift, here, false, "passed"},
            {"step with Ctrl", "b", Qt::Key_Right, ctrl, here, false, "passed"},
            {"step with Alt", "b", Qt::Key_Left, alt, here, false, "passed"},
            {"step with two compared", "a c", Qt::Key_Right, {}, here, false, "passed"},
            {"step with nothing compared", "", Qt::Key_Right, {}, here, false, "passed"},
            {"step in a field", "b", Qt::Key_Right, {}, field, false, "passed"},
            {"up", "", Qt::Key_Up, {}, here, false, "taken"},
            {"down", "b", Qt::Key_Down, {}, here, false, "taken"},
            {"down with Ctrl", "b", Qt::Key_Down, ctrl, here, false, "taken"},
            {"down in a field", "b", Qt::Key_Down, {}, field, false, "passed"},
            {"down in another window", "b", Qt::Key_Down, {}, elsewhere, false, "passed"},
        });
}

// A bucket key on one photo decides and moves on: 2 on b makes it a maybe and compares c. On
// several it decides them and keeps those still shown: 3 on a c gives nyny and empties the
// comparison, since both left the Yes bucket, while 1 changes nothing.
TEST_F(ChooseKeyTableTest, BucketsAndZoom) {
    // Plus with Shift, plus on the keypad and the bare equals key each take the zoom one step,
    // from 1 to 1.5. Minus and 0 at zoom 1 change nothing, yet they are taken.
    expectKeyTable(
        screen(),
        {
            {"bucket 1", "b", Qt::Key_1, {}, here, false, "taken: compared=c"},
            {"bucket 2", "b", Qt::Key_2, {}, here, false, "taken: compared=c decisions=ymyy"},
            {"bucket 3", "b", Qt::Key_3, {}, here, false, "taken: compared=c decisions=ynyy"},
            {"bucket 2, held", "b", Qt::Key_2, {}, here, true, "taken: compared=c decisions=ymyy"},
            {"bucket 1 on two", "a c", Qt::Key_1, {}, here, false, "taken"},
            {"bucket 3 on two", "a c", Qt::Key_3, {}, here, false, "taken: compared= decisions=nyny"},
            {"bucket with Shift (!)", "b", Qt::Key_Exclam, shift, here, false, "passed"},
            {"bucket with Ctrl: a section's", "b", Qt::Key_1, ctrl, here, false, "passed"},
            {"bucket with Alt", "b", Qt::Key_1, alt, here, false, "passed"},
            {"bucket with Meta", "b", Qt::Key_2, meta, here, false, "passed"},
            {"bucket with nothing compared", "", Qt::Key_1, {}, here, false, "passed"},
            {"bucket in a field", "b", Qt::Key_1, {}, field, false, "passed"},
            {"bucket in another window", "b", Qt::Key_1, {}, elsewhere, false, "passed"},
            {"zoom in (+)", "a c", Qt::Key_Plus, shift, here, false, "taken: zoom=1.5"},
            {"zoom in (=)", "a c", Qt::Key_Equal, {}, here, false, "taken: zoom=1.5"},
            {"zoom in on the keypad", "a c", Qt::Key_Plus, Qt::KeypadModifier, here, false, "taken: zoom=1.5"},
            {"zoom out", "b", Qt::Key_Minus, {}, here, false, "taken"},
            {"zoom to fit", "a c", Qt::Key_0, {}, here, false, "taken"},
            {"zoom with nothing compared", "", Qt::Key_Plus, shift, here, false, "passed"},
            {"zoom with Ctrl: the thumbnails'", "a c", Qt::Key_Equal, ctrl, here, false, "passed"},
            {"zoom in a field", "a c", Qt::Key_Minus, {}, field, false, "passed"},
        });
}

// Shift makes no difference to F, Q, K and Backspace, whereas Ctrl or Alt turns a command away in
// the rows that try it. Escape is the exception: it clears the comparison with Ctrl held as well.
TEST_F(ChooseKeyTableTest, MarksTagsRemovalAndEscape) {
    // Removal raises one question and changes no other fact in these rows. Quick tag goes on in
    // two rows running, which works because the screen prepared for each row starts with it off.
    expectKeyTable(screen(),
                   {
                       {"favourite", "a c", Qt::Key_F, {}, here, false, "taken: favourites=a c"},
                       {"favourite with Shift", "a c", Qt::Key_F, shift, here, false, "taken: favourites=a c"},
                       {"favourite with Ctrl", "a c", Qt::Key_F, ctrl, here, false, "passed"},
                       {"favourite with Alt", "a c", Qt::Key_F, alt, here, false, "passed"},
                       {"favourite with nothing compared", "", Qt::Key_F, {}, here, false, "passed"},
                       {"favourite in a field", "a c", Qt::Key_F, {}, field, false, "passed"},
                       {"black and white", "a c", Qt::Key_V, {}, here, false, "taken: bw=a c"},
                       {"black and white of one", "b", Qt::Key_V, {}, here, false, "taken: bw=b"},
                       {"black and white with Ctrl", "a c", Qt::Key_V, ctrl, here, false, "passed"},
                       {"black and white with nothing compared", "", Qt::Key_V, {}, here, false, "passed"},
                       {"quick tag", "a c", Qt::Key_Q, {}, here, false, "taken: quickTag=on"},
                       {"quick tag with Shift", "b", Qt::Key_Q, shift, here, false, "taken: quickTag=on"},
                       {"quick tag with Ctrl: quitting's", "a c", Qt::Key_Q, ctrl, here, false, "passed"},
                       {"quick tag with nothing compared", "", Qt::Key_Q, {}, here, false, "passed"},
                       {"a tag's key", "a c", Qt::Key_K, {}, here, false, "taken: kiss=a c"},
                       {"a tag's key with Shift", "a c", Qt::Key_K, shift, here, false, "taken: kiss=a c"},
                       {"a letter no tag has", "a c", Qt::Key_J, {}, here, false, "passed"},
                       {"undo: Edit's", "a c", Qt::Key_Z, ctrl, here, false, "passed"},
                       {"remove", "a c", Qt::Key_Backspace, {}, here, false, "taken: asked=1"},
                       {"remove with forward delete", "a c", Qt::Key_Delete, {}, here, false, "taken: asked=1"},
                       {"remove with Shift", "b", Qt::Key_Backspace, shift, here, false, "taken: asked=1"},
                       {"remove with Ctrl", "a c", Qt::Key_Backspace, ctrl, here, false, "passed"},
                       {"remove with Alt", "a c", Qt::Key_Delete, alt, here, false, "passed"},
                       {"remove with nothing compared", "", Qt::Key_Backspace, {}, here, false, "passed"},
                       {"remove in a field", "a c", Qt::Key_Backspace, {}, field, false, "passed"},
                       {"escape", "a c", Qt::Key_Escape, {}, here, false, "taken: compared="},
                       {"escape with Ctrl", "b", Qt::Key_Escape, ctrl, here, false, "taken: compared="},
                       {"escape with nothing compared", "", Qt::Key_Escape, {}, here, false, "passed"},
                       {"escape in a field", "a c", Qt::Key_Escape, {}, field, false, "passed"},
                       {"escape in another window", "a c", Qt::Key_Escape, {}, elsewhere, false, "passed"},
                   });
}

}  // namespace
}  // namespace corvane::test
