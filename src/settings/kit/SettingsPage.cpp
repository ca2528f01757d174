/*
 * Gives sections a context that points back to the page, a confirmation prompt and a single
 * legal-text sheet, and deletes the page objects first when the page goes.
 */
#include "settings/kit/SettingsPage.h"

#include "platform/Prompter.h"
#include "ui/Sheet.h"
#include "ui/account/LegalView.h"

namespace corvane::settings {

SettingsPage::SettingsPage(SettingsPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    m_context.page = this;
}

SettingsPage::~SettingsPage() {
    // Page objects go while the page is still whole: they may end work that shows on the customer screen.
    for (auto& [type, object] : m_pageObjects) delete object;
}

bool SettingsPage::confirmContinue(const QString& title, const QString& message) {
    return m_context.prompter.confirm(title, message, QStringLiteral("Continue"));
}

ui::Sheet* SettingsPage::legalSheet() const { return m_legalSheet.data(); }

void SettingsPage::showLegal(ui::LegalDoc doc) {
    if (m_legalSheet) m_legalSheet->close();
    // Set after the old sheet is closed, since that sheet's closed handler may clear this value.
    m_showingLegal = doc;
    auto* sheet = new ui::Sheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setPadding(0);
    auto* view = new ui::LegalView(doc, [sheet] { sheet->accept(); });
    sheet->setContent(view);
    sheet->setDefaultButton(view->doneButton());
    connect(sheet, &ui::Sheet::closed, this, [this, sheet] {
        // A sheet that reports its closing after a newer one took its place must not clear the
        // newer document.
        if (m_legalSheet == sheet) m_showingLegal.reset();
    });
    m_legalSheet = sheet;
    sheet->present();
}

}  // namespace corvane::settings
