#include "show/panels/SaveViewingAsFolio.h"

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/SafeName.h"
#include "platform/Text.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"

#include <QFileInfo>
#include <QPointer>

namespace corvane::show {

QString proposedFolioFileName(const QString& customerName) {
    // A name typed for a person, or read from an album, may hold a slash ("Smith/Jones") or control
    // characters, which a file name cannot: the one rule for file names makes it safe.
    return platform::safeNameOrUntitled(customerName, platform::NameKind::withoutExtension) + QStringLiteral(".cvf");
}

bool saveViewingAsFolio(const SaveViewingServices& services, QObject* context, std::function<void()> onSaved,
                        std::function<void()> onFailed) {
    platform::SaveRequest request;
    request.message = QStringLiteral("Save this viewing as a Folio");
    request.suggestedName = proposedFolioFileName(services.orders.activeOrder().customerName);
    request.extensions = {QStringLiteral("cvf")};
    request.kind = platform::FileKind::folios;
    const std::optional<QString> path = services.files.chooseToSave(request);
    if (!path || path->isEmpty()) return false;

    platform::Prompter* prompter = &services.prompter;
    const QString fileName = QFileInfo(*path).fileName();
    QPointer<QObject> guard(context);
    services.folio.startSaveFolio(*path, [guard, prompter, fileName, onSaved = std::move(onSaved),
                                          onFailed = std::move(onFailed)](const store::FolioFileResult& saved) {
        if (!guard) return;
        if (saved) {
            if (onSaved) onSaved();
            if (const QString notes = store::savedFolioNotesText(*saved); !notes.isEmpty())
                prompter->inform(QStringLiteral("Folio"), notes, platform::PromptStyle::Warning);
            return;
        }
        if (onFailed) onFailed();
        QString text = QStringLiteral("\u201C%1\u201D could not be written there.").arg(platform::isolated(fileName));
        if (!saved.error().reason.isEmpty()) text += QLatin1Char(' ') + saved.error().reason;
        prompter->inform(QStringLiteral("The Folio could not be saved."),
                         text + QStringLiteral(" Choose another place and try again."), platform::PromptStyle::Warning);
    });
    return true;
}

}  // namespace corvane::show
