#include "ui/LongestText.h"

#include "model/Json.h"
#include "platform/Prompter.h"
#include "store/core/ShortenedTexts.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace corvane::ui {

QString shortenedFieldMessage() { return QStringLiteral("Text shortened"); }

QString shortenedFieldText(const QString& field) {
    return QStringLiteral("%1 holds at most %2 characters: what was typed or pasted past them was left out.")
        .arg(field, store::longestTextCount());
}

void holdToLongestText(QTextDocument& document, const QString& field) {
    // Whether the person was told of the field's bound since its text last fell short of it.
    auto told = std::make_shared<bool>(false);
    // contentsChange comes before contentsChanged, which a field's textChanged follows: the text a field gives is
    // already held. The document's count holds one paragraph end more than its text.
    QObject::connect(&document, &QTextDocument::contentsChange, &document,
                     [&document, field, told](int position, int, int added) {
                         const qsizetype past = document.characterCount() - 1 - json::kLongestText;
                         if (past < 0) *told = false;
                         if (past <= 0 || added <= 0) return;
                         // A whole new text is told as added with the paragraph end that follows it.
                         const int end = std::min(position + added, document.characterCount() - 1);
                         QTextCursor cut(&document);
                         int from = std::max(position, end - int(past));
                         // A character of two code units is cut whole.
                         if (from > 0 && document.characterAt(from).isLowSurrogate() &&
                             document.characterAt(from - 1).isHighSurrogate())
                             --from;
                         cut.setPosition(from);
                         cut.setPosition(end, QTextCursor::KeepAnchor);
                         cut.removeSelectedText();
                         if (std::exchange(*told, true)) return;
                         // Told once the edit is over: an alert inside the document's change would run the event loop
                         // within it.
                         QTimer::singleShot(0, &document, [field] {
                             platform::Prompter::instance().inform(shortenedFieldMessage(), shortenedFieldText(field));
                         });
                     });
}

}  // namespace corvane::ui
