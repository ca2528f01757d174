// The client card and its editor, the ingest onboarding sheet, and saving the viewing as a Folio from it:
// the card's face, keystrokes written at once, saving on every way out, and a failed write told with the
// sheet left open.
#include "PanelsFixture.h"

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "show/panels/ClientCard.h"
#include "show/panels/ClientFieldEditor.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/panels/SaveViewingAsFolio.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "ui/Button.h"
#include "ui/Popover.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::show;

namespace {

class ClientTest : public test::PanelsTest {
protected:
    void setClient(const char* name, const char* email, const char* nickname) {
        store->orderBook().setActiveCustomerName(QString::fromUtf8(name));
        store->orderBook().setActiveCustomerEmail(QString::fromUtf8(email));
        store->orderBook().setCustomerNickname(QString::fromUtf8(nickname));
    }
    /// Types `text` into the field labelled `label` inside `parent`, as keystrokes.
    static void type(QWidget* parent, const QString& label, const QString& text) {
        for (QLineEdit* edit : parent->findChildren<QLineEdit*>())
            if (edit->accessibleName() == label) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
                return;
            }
        ADD_FAILURE() << "no field " << label.toStdString();
    }
};

}  // namespace

TEST_F(ClientTest, cardFace) {
    struct Row {
        const char* name;
        const char* email;
        const char* nickname;
        const char* title;
        bool hasName;
        const char* detail;
    } rows[] = {
        {"", "", "", "Add client", false, ""},
        {"   \t", "", "", "Add client", false, ""},
        {" Anna Smith ", "", "", "Anna Smith", true, ""},
        {"Anna", " anna@example.com ", " The Smiths ", "Anna", true, "The Smiths \u00B7 anna@example.com"},
        {"Anna", "anna@example.com", "", "Anna", true, "anna@example.com"},
        {"Anna", "", "The Smiths", "Anna", true, "The Smiths"},
    };
    for (const Row& row : rows) {
        setClient(row.name, row.email, row.nickname);
        const ClientCardFace face = clientCardFace(store->orderBook());
        EXPECT_EQ(face.title, row.title) << row.name;
        EXPECT_EQ(face.hasName, row.hasName) << row.name;
        EXPECT_EQ(face.detail, QString::fromUtf8(row.detail)) << row.name;
    }
}

TEST_F(ClientTest, editorWritesEachKeystrokeAndClosingSaves) {
    ClientCard card(store->orderBook(), *store);
    card.show();
    card.click();
    ASSERT_TRUE(card.isEditorOpen());
    QWidget* editor = card.editorPopover()->content();
    type(editor, "Client name", " Anna ");
    EXPECT_EQ(store->orderBook().activeOrder().customerName, " Anna ") << "stored as typed";
    EXPECT_EQ(card.face().title, "Anna") << "the card follows while the editor is open";
    type(editor, "Nickname (for slideshow)", "The Smiths");
    EXPECT_EQ(store->orderBook().customerNickname(), "The Smiths");
    EXPECT_EQ(store->orderBook().activeOrder().customerName, " Anna ")
        << "the nickname is the Folio's, not the order's";
    type(editor, "Email", "anna@example.com");
    EXPECT_EQ(store->orderBook().activeOrder().customerEmail, "anna@example.com");

    // A name changed elsewhere (the cart) shows in the open editor.
    store->orderBook().setActiveCustomerName(QStringLiteral("Anna Smith"));
    EXPECT_EQ(editor->findChildren<QLineEdit*>()[0]->text(), "Anna Smith");

    store->setFolioDirty(false);
    card.editorPopover()->close();
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(ClientTest, anEditorOnlyLookedAtChangesNothingAndANicknameTypedIsAChange) {
    ClientCard card(store->orderBook(), *store);
    card.show();
    store->setFolioDirty(false);
    store->flushPendingSave();
    card.openEditor();
    QTest::keyClick(card.editorPopover(), Qt::Key_Escape);
    EXPECT_FALSE(card.isEditorOpen());
    EXPECT_FALSE(store->folioDirty());
    EXPECT_FALSE(store->isSavePending());

    // The nickname is the Folio's: typed alone, closing marks the Folio changed and saves it.
    card.openEditor();
    type(card.editorPopover()->content(), "Nickname (for slideshow)", "The Smiths");
    card.editorPopover()->close();
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(ClientTest, onboardingSheetFieldsAndButtons) {
    usePhotos(1);
    IngestOnboardingSheet sheet(store->photoLibrary(), store->orderBook(), *store);
    sheet.present();
    EXPECT_EQ(sheet.countText(), "1 photo imported");
    usePhotos(36);
    EXPECT_EQ(sheet.countText(), "36 photos imported") << "every photo of the Folio";
    EXPECT_FALSE(sheet.saveButton()->isEnabled());

    type(&sheet, "Customer name", "Anna");
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    type(&sheet, "Customer name", " \t ");
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    type(&sheet, "Customer name", "Anna");
    type(&sheet, "Nickname for slideshow (optional)", "The Smiths");
    EXPECT_EQ(store->orderBook().customerNickname(), "The Smiths");

    store->setFolioDirty(false);
    sheet.notNowButton()->click();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(store->orderBook().activeOrder().customerName, "Anna") << "kept after Not now";
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(ClientTest, saveFolioCancelledLeavesTheSheetOpen) {
    store->orderBook().setActiveCustomerName(QStringLiteral("  Anna / Ben "));
    platform::ScriptedFileChooser files;
    files.saveAnswer(std::nullopt);
    IngestOnboardingSheet sheet(store->photoLibrary(), store->orderBook(), *store);
    sheet.present();
    sheet.saveButton()->click();
    ASSERT_EQ(files.saveRequests().size(), 1);
    EXPECT_EQ(files.saveRequests()[0].suggestedName, "Anna   Ben.cvf");
    EXPECT_EQ(files.saveRequests()[0].message, "Save this viewing as a Folio");
    EXPECT_EQ(files.saveRequests()[0].extensions, QStringList({"cvf"}));
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_FALSE(sheet.isSaving());
    EXPECT_FALSE(store->currentFolioURL().has_value());
}

TEST_F(ClientTest, saveFolioWrittenClosesTheSheet) {
    usePhotos(0);
    store->orderBook().setActiveCustomerName(QStringLiteral("Anna"));
    const QString path = root() + QStringLiteral("/Viewings/Anna.cvf");
    QDir().mkpath(QFileInfo(path).path());
    platform::ScriptedFileChooser files;
    files.saveAnswer(path);
    platform::ScriptedPrompter prompter;
    IngestOnboardingSheet sheet(store->photoLibrary(), store->orderBook(), *store);
    sheet.present();
    sheet.saveButton()->click();
    EXPECT_TRUE(sheet.isSaving());
    EXPECT_FALSE(sheet.notNowButton()->isEnabled()) << "no second way out while the file is written";
    ASSERT_TRUE(test::waitUntil([&] { return !sheet.isSaving(); }));
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(store->currentFolioURL(), path);
    EXPECT_FALSE(store->folioDirty()) << "the file holds what was typed: closing after the save changes nothing";
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(ClientTest, saveFolioThatFailsIsToldAndTheSheetStaysOpen) {
    store->orderBook().setActiveCustomerName(QStringLiteral("Anna"));
    platform::ScriptedFileChooser files;
    files.saveAnswer(root() + QStringLiteral("/no such folder/Anna.cvf"));
    platform::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("OK"));
    IngestOnboardingSheet sheet(store->photoLibrary(), store->orderBook(), *store);
    sheet.present();
    sheet.saveButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !sheet.isSaving(); }));
    EXPECT_TRUE(sheet.isOpen());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, "The Folio could not be saved.");
    EXPECT_EQ(
        prompter.asked()[0].informativeText,
        "\u201C\u2068Anna.cvf\u2069\u201D could not be written there. The system reported: No such file or directory. "
        "Choose another place and try again.");
    EXPECT_TRUE(sheet.saveButton()->isEnabled()) << "ready for another try";
    EXPECT_FALSE(store->currentFolioURL().has_value());
}
