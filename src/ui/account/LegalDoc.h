#pragma once
// The application's two built-in legal documents, their texts (a small line-based subset of Markdown,
// built once on first use) and the reading of those lines for drawing. Plain values and functions; the
// texts may be read from any thread once built, building happens on the main thread.

#include <QList>
#include <QString>

#include <optional>

namespace corvane::ui {

enum class LegalDoc { privacy, terms };

/// "Privacy Policy" or "Terms of Use" (the document's raw value).
QString legalTitle(LegalDoc doc);
/// The document whose title is exactly `title`.
std::optional<LegalDoc> legalDocFromTitle(const QString& title);
/// The document's full text, lines separated by single line feeds.
const QString& legalText(LegalDoc doc);

/// One line of a document as it is drawn.
struct LegalLine {
    enum class Kind {
        Title,      ///< "# ": plain text, title-2 bold
        Heading,    ///< "## ": plain text, headline
        Bullet,     ///< "- ": bullet and inline Markdown, callout
        Spacer,     ///< empty, or only spaces and tabs: 2 points high
        Paragraph,  ///< anything else: inline Markdown, callout
    };
    Kind kind = Kind::Paragraph;
    QString text;  ///< the line without its marker

    bool operator==(const LegalLine&) const = default;
};

/// The lines of `text`, split at every line feed (empty lines kept), each read by its first characters.
QList<LegalLine> legalLines(const QString& text);
/// Rich text of one line's inline Markdown: HTML special characters escaped, text between double
/// asterisks bold.
QString inlineMarkdownHtml(const QString& text);

}  // namespace corvane::ui
