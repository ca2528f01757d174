#include "app/shell/ProSelectImportFlow.h"

#include "app/shell/FolioCommands.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Labels.h"
#include "ui/Sheet.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

namespace importer = store::ProSelectImporter;

QString counted(std::int64_t count, const QString& noun) {
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString summaryText(const importer::Summary& summary) {
    QStringList lines{counted(summary.photosAdded, QStringLiteral("photo")) +
                      QStringLiteral(" imported with their Yes / Maybe / No selections, favourites and crops.")};
    if (!summary.customerName.isEmpty())
        lines << QStringLiteral("Customer: ") + platform::isolated(summary.customerName) + QLatin1Char('.');
    if (summary.cartLinesAdded >= 1)
        lines << counted(summary.cartLinesAdded, QStringLiteral("order line")) + QStringLiteral(" added to the cart.");
    if (const auto left = std::int64_t(summary.photosLeftOut.size()); left > 0) {
        lines << counted(left, QStringLiteral("photo")) +
                     (left == 1 ? QStringLiteral(" was") : QStringLiteral(" were")) + QStringLiteral(" left out:");
        lines << leftOutLines(summary.photosLeftOut);
    }
    return lines.join(QLatin1Char('\n'));
}

/// The sheet over the window while the album is read; only the import's end takes it away.
ui::Sheet* showProgressSheet(QWidget* window) {
    auto* sheet = new ui::Sheet(window);
    sheet->setEscapeCloses(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(ui::makeLabel(QStringLiteral("Importing the ProSelect album\u2026"),
                                    ui::textFont(ui::TextStyle::Headline), ui::colors::label()));
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMinimumWidth(320);
    column->addWidget(bar);
    sheet->setContent(content);
    sheet->present();
    return sheet;
}

}  // namespace

platform::OpenRequest proSelectOpenRequest() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose a ProSelect album (.psa) to import into a new Folio");
    request.acceptText = QStringLiteral("Import");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multiple = false;
    request.extensions = {QStringLiteral("psa")};
    request.kind = platform::FileKind::albums;
    return request;
}

platform::Prompt proSelectResultPrompt(const importer::Outcome& outcome) {
    platform::Prompt prompt;
    if (outcome) {
        prompt.message = QStringLiteral("ProSelect album imported");
        prompt.informativeText = summaryText(*outcome);
        prompt.style = platform::PromptStyle::Informational;
    } else {
        prompt.message = QStringLiteral("Couldn't import the album");
        prompt.informativeText = outcome.error().description;
        prompt.style = platform::PromptStyle::Warning;
    }
    return prompt;
}

void importProSelectAlbum(FolioCommands& folio, QWidget* window) {
    store::FolioDocument* store = folio.store();
    if (!store) return;
    const QStringList chosen = platform::FileChooser::instance().chooseToOpen(proSelectOpenRequest());
    if (chosen.isEmpty()) return;
    if (!folio.confirmSaveBefore(QStringLiteral("importing a ProSelect album"))) return;
    store->newFolio();
    QPointer<ui::Sheet> progress = window ? showProgressSheet(window) : nullptr;
    importer::importAlbum(chosen.first(), *store, [progress](const importer::Outcome& outcome) {
        if (progress) {
            progress->close();
            progress->deleteLater();
        }
        platform::Prompter::instance().ask(proSelectResultPrompt(outcome));
    });
}

}  // namespace corvane::app
