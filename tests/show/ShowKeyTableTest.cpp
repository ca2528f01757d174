// Every key of the running Show screen and its slideshow, as a table: removing the selected photo, its black
// and white, stopping the show, and the presses next to them (other modifiers, typed into a text field, in
// another window, held down), what each changes and whether the press went on to the widget with the focus.
#include "ShowFixture.h"

#include "model/IdHash.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/screen/ShowScreen.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "store/PhotoLibrary.h"
#include "support/KeyTable.h"
#include "ui/Button.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Presses keys on the live Show page and compares what each press changed with a table. The
// fixture is set up once per test with three imported photos; for each row, prepare() puts the
// screen back into a named state and facts() describes it as short strings. The expected text says
// whether the key was taken or passed on, followed by the facts that the press changed. Resetting
// matters because the rows share one screen: a prompt, a black-and-white photo or a running show
// left from one row would otherwise show up in the next.
class ShowKeyTableTest : public ShowTest {
protected:
    // The page is shown before the import, so the onboarding sheet can come up when the import
    // ends. It has to be closed here, since its fields would have the keys while it is open.
    void SetUp() override {
        ShowTest::SetUp();
        showPage();
        importAndWait({jpegFolder(QStringLiteral("keys"), 3)});
        if (show::IngestOnboardingSheet* sheet = view().onboardingSheet()) sheet->notNowButton()->click();
        QApplication::processEvents();
        // The ids are kept in library order, so a photo's index stays its name in the table even
        // if the library's order changes.
        for (const ImageItem& photo : store().photoLibrary().items()) m_ids.push_back(photo.id);
    }

    /// The screen with nothing in black and white, standing as `state` says: "selected" with the second photo
    /// selected, "playing" with a show on the customer screen, "" with neither.
    QWidget* prepare(const QString& state) {
        // A row that expects Escape to be passed on, or that fails, can leave a show running; it
        // is stopped and settled before the rest is reset.
        if (view().slideshow().isRunning()) view().slideshow().stop();
        settle();
        // V toggles, so a photo still in black and white from an earlier row would be switched
        // back and its row would read "bw=" instead of "bw=1".
        store().photoLibrary().setBlackAndWhite(false, IdSet(m_ids.begin(), m_ids.end()));
        // The second photo has index 1, which is why the black-and-white rows expect "bw=1". Any
        // state other than "selected" clears the selection.
        screen().select(state == QLatin1String("selected") ? std::optional<QUuid>(m_ids[1]) : std::nullopt);
        if (state == QLatin1String("playing")) {
            view().playButton().click();
            EXPECT_TRUE(view().slideshow().isRunning());
        }
        // The removal prompt is asked from the event loop after the key press, so pending events
        // are run before the prompts are counted.
        QApplication::processEvents();
        // The prompter keeps its list for the whole test; remembering its length lets facts()
        // count only the prompts of this row.
        m_askedBefore = prompter.asked().size();
        return &view();
    }
    // Black and white is reported by index, not by number of photos: with only the second of three
    // photos flipped and no show, the facts are "bw=1", "asked=0", "photos=3" and "playing=off".
    QStringList facts() {
        QStringList blackAndWhite;
        const auto& items = store().photoLibrary().items();
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            for (const ImageItem& photo : items)
                if (photo.id == m_ids[i] && photo.blackAndWhite) blackAndWhite << QString::number(i);
        return {QStringLiteral("bw=") + blackAndWhite.join(QLatin1Char(' ')),
                QStringLiteral("asked=") + QString::number(prompter.asked().size() - m_askedBefore),
                QStringLiteral("photos=") + QString::number(items.size()),
                QStringLiteral("playing=") +
                    (view().slideshow().isRunning() ? QStringLiteral("on") : QStringLiteral("off"))};
    }
    // Both callbacks hold `this`, so the returned KeyScreen must not be used after the fixture is
    // gone.
    KeyScreen keyScreen() {
        return {[this](const QString& state) { return prepare(state); }, [this] { return facts(); }};
    }

    std::vector<QUuid> m_ids;
    qsizetype m_askedBefore = 0;
};

using namespace keys;

// Shift does not stop removal or black and white, while Ctrl and Alt let the removal keys pass,
// and Ctrl and Meta let V pass. A text field keeps both for typing. Escape differs: during a show
// it is taken even from a field or with Ctrl, and with no show it passes. The held rows expect the
// same single change as a plain press.
TEST_F(ShowKeyTableTest, RemovingBlackAndWhiteAndStoppingTheShow) {
    expectKeyTable(
        keyScreen(),
        {
            {"remove the selected photo", "selected", Qt::Key_Backspace, {}, here, false, "taken: asked=1"},
            {"remove with forward delete", "selected", Qt::Key_Delete, {}, here, false, "taken: asked=1"},
            {"remove, held", "selected", Qt::Key_Backspace, {}, here, true, "taken: asked=1"},
            {"remove with Shift", "selected", Qt::Key_Backspace, shift, here, false, "taken: asked=1"},
            {"remove with Ctrl", "selected", Qt::Key_Backspace, ctrl, here, false, "passed"},
            {"remove with Alt", "selected", Qt::Key_Delete, alt, here, false, "passed"},
            {"remove with nothing selected", "", Qt::Key_Backspace, {}, here, false, "passed"},
            {"remove in a field", "selected", Qt::Key_Backspace, {}, field, false, "passed"},
            {"remove in another window", "selected", Qt::Key_Backspace, {}, elsewhere, false, "taken: asked=1"},
            {"black and white", "selected", Qt::Key_V, {}, here, false, "taken: bw=1"},
            {"black and white with Shift", "selected", Qt::Key_V, shift, here, false, "taken: bw=1"},
            {"black and white, held", "selected", Qt::Key_V, {}, here, true, "taken: bw=1"},
            {"black and white with Ctrl: paste's", "selected", Qt::Key_V, ctrl, here, false, "passed"},
            {"black and white with Meta", "selected", Qt::Key_V, meta, here, false, "passed"},
            {"black and white with nothing selected", "", Qt::Key_V, {}, here, false, "passed"},
            {"black and white in a field", "selected", Qt::Key_V, {}, field, false, "passed"},
            {"a letter of its own", "selected", Qt::Key_B, {}, here, false, "passed"},
            {"stop the show", "playing", Qt::Key_Escape, {}, here, false, "taken: playing=off"},
            {"stop the show, held", "playing", Qt::Key_Escape, {}, here, true, "taken: playing=off"},
            {"stop the show with Ctrl", "playing", Qt::Key_Escape, ctrl, here, false, "taken: playing=off"},
            {"stop the show from a field", "playing", Qt::Key_Escape, {}, field, false, "taken: playing=off"},
            {"stop the show from another window",
             "playing",
             Qt::Key_Escape,
             {},
             elsewhere,
             false,
             "taken: playing=off"},
            {"escape with no show", "", Qt::Key_Escape, {}, here, false, "passed"},
        });
}

}  // namespace
}  // namespace corvane::test
