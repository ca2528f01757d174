#include "ui/LongestText.h"

#include "model/Json.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace corvane::ui {

void holdToLongestText(QTextDocument& document) {
    // contentsChange comes before contentsChanged, which a field's textChanged follows: the text a field gives is
    // already held. The document's count holds one paragraph end more than its text.
    QObject::connect(&document, &QTextDocument::contentsChange, &document, [&document](int position, int, int added) {
        const qsizetype past = document.characterCount() - 1 - json::kLongestText;
        if (past <= 0 || added <= 0) return;
        // A whole new text is told as added with the paragraph end that follows it.
        const int end = std::min(position + added, document.characterCount() - 1);
        QTextCursor cut(&document);
        cut.setPosition(std::max(position, end - int(past)));
        cut.setPosition(end, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
}

}  // namespace corvane::ui
