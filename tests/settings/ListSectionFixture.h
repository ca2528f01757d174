#pragma once
// The list sections' fixture: the sections' store with the section's card open on a settings page, the
// settings as the store holds them, and a picture of the page for a person to look at.

#include "DocumentFixture.h"
#include "SettingsPageContextFor.h"

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "settings/SettingsView.h"
#include "settings/fields/ValueField.h"
#include "settings/kit/SectionCard.h"
#include "store/StudioCatalogue.h"
#include "ui/section/NoShellRequests.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace corvane::test {

class ListSectionTest : public DocumentTest {
protected:
    void TearDown() override {
        page.reset();
        DocumentTest::TearDown();
    }
    /// The page on `tab` with the section `key` open; returns its content.
    template <class Section>
    Section& open(settings::SettingsTab tab, const QString& key) {
        prefs().setValue(settings::expandedFlagKey(key), true);
        settings::SettingsPageContext context = settingsPageContextFor(*store, shell);
        page = std::make_unique<settings::SettingsView>(std::move(context), tab, std::nullopt);
        page->resize(820, 640);
        page->show();
        m_card = page->card(key);
        EXPECT_NE(m_card, nullptr);
        auto* section = qobject_cast<Section*>(m_card->content());
        EXPECT_NE(section, nullptr);
        return *section;
    }
    /// The open card's header count.
    std::optional<std::int64_t> count() const { return m_card->header()->count(); }
    const AppSettings& settings() const { return store->catalogue().settings(); }

    /// Types `text` into `field` as a person would (replacing what it shows) and leaves it with Return.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void commit(settings::ValueField* field, const QString& text) {
        field->lineEdit()->setText(text);
        field->commit();
    }
    /// Writes the page to `name` in $CORVANE_GALLERY_DIR (else the temporary folder).
    void savePicture(const QString& name) {
        QTest::qWait(0);
        ASSERT_TRUE(page->grab().save(corvane::test::galleryPath(name)));
    }

    std::unique_ptr<settings::SettingsView> page;
    ui::NoShellRequests shell;

private:
    settings::SectionCard* m_card = nullptr;
};

}  // namespace corvane::test
