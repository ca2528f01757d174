/*
 * Holds the two legal texts and turns them into pieces a view can draw. legalText() assembles each
 * document from a list of lines, legalLines() classifies those lines by their opening characters,
 * and inlineMarkdownHtml() converts the bold marks inside a line to rich text. Nothing here
 * touches widgets, and the two cached texts are not changed once built.
 */
#include "ui/account/LegalDoc.h"

#include <QStringList>

namespace corvane::ui {
namespace {

// Who provides the application and where questions go; quoted throughout both texts.
const QString kMaker = QStringLiteral("Corvane Software Ltd");
// Both constants are filled during static initialisation, and the texts are built only when
// legalText() is first called, so a call made after main() has started finds them ready.
const QString kContact = QStringLiteral("privacy@corvane.app");

// Each entry is one line of the document and its opening characters decide how it is drawn, so an
// entry must not contain a line feed: the rest would become a line of its own. An empty QString()
// becomes a Spacer. Placeholders are filled entry by entry, before joining, so the numbering
// starts again at %1 in each one.
QString privacyText() {
    const QStringList lines{
        QStringLiteral("# Privacy Policy"),
        QStringLiteral("Last updated: June 2026"),
        QString(),
        QStringLiteral("Corvane View is provided by %1. This policy explains which personal data the application "
                       "handles, why, and the rights you have under UK GDPR.")
            .arg(kMaker),
        QString(),
        QStringLiteral("## Who controls your data"),
        QStringLiteral("%1 is the data controller for your account data. For any privacy question or request, "
                       "write to %2.")
            .arg(kMaker, kContact),
        QString(),
        QStringLiteral("## Data we collect"),
        QStringLiteral("- **Your account details:** the first name, last name, email address and company name you "
                       "enter to create an account. We use them to sign you in."),
        QStringLiteral("- **Your customers' details:** names and email addresses you enter for an order. You are "
                       "the controller of this data; it is processed only for the order, the order PDF and, when "
                       "you enable it, the hand-off to your own CRM."),
        QStringLiteral("- **Photographs:** processed and cached on your own computer. They are never uploaded."),
        QStringLiteral("- **Diagnostics:** after an unexpected quit, a crash report with the application version, "
                       "the operating-system version, the computer name and technical details. It never holds "
                       "photographs or customers' contact details."),
        QStringLiteral("- **Settings sync:** your studio preferences, such as pricing, frames, products and "
                       "slideshow settings, stored in the cloud so that they stay the same on your own computers."),
        QString(),
        QStringLiteral("## Legal basis"),
        QStringLiteral("We process your account data to perform our contract with you, and diagnostics under our "
                       "legitimate interest in a reliable application. Your customers' data is processed under "
                       "your own legal basis as their controller."),
        QString(),
        QStringLiteral("## Where it's stored"),
        QStringLiteral("Account details, settings and diagnostics are stored with our cloud hosting provider under "
                       "data-processing terms. Photographs and orders in progress stay on your computer, with "
                       "local backups in your Documents folder."),
        QString(),
        QStringLiteral("## How long we keep it"),
        QStringLiteral("Account and settings data are kept while your account is active. Diagnostics are kept only "
                       "as long as needed to investigate a problem. You can ask us to delete your account and its "
                       "data at any time."),
        QString(),
        QStringLiteral("## Your rights"),
        QStringLiteral("Under UK GDPR you may access, correct, delete, restrict or port your personal data, and "
                       "object to its processing. To use any of these rights, email %1. You may also complain to "
                       "the Information Commissioner's Office, the UK data-protection authority.")
            .arg(kContact),
        QString(),
        QStringLiteral("## Sharing"),
        QStringLiteral("We never sell your data. It is shared only with the hosting provider needed to run the "
                       "application, and where the law requires it."),
        QString(),
        QStringLiteral("## Changes"),
        QStringLiteral("We may update this policy. When we do, the date above changes, and material changes are "
                       "highlighted in the application."),
    };
    // join() puts line feeds between entries only, so the text does not end in an extra empty line
    // that would be drawn as a Spacer.
    return lines.join(QLatin1Char('\n'));
}

// Built by the same rules as privacyText(): one entry per line, with the marker at its very start.
QString termsText() {
    const QStringList lines{
        QStringLiteral("# Terms of Use"),
        QStringLiteral("Last updated: June 2026"),
        QString(),
        QStringLiteral("These terms govern your use of Corvane View, provided by %1. By creating an account or "
                       "using the application you agree to them.")
            .arg(kMaker),
        QString(),
        QStringLiteral("## Licence"),
        QStringLiteral("We grant you a personal, non-transferable right to use the application for your "
                       "photography business."),
        QString(),
        QStringLiteral("## Your responsibilities"),
        QStringLiteral("- **Your content:** you are responsible for the photographs and customer information you "
                       "process, and for having the right to use them."),
        QStringLiteral("- **Your account:** keep your login details secure and do not share your account."),
        QStringLiteral("- **Your customers' data:** you are its controller and must comply with data-protection "
                       "law when you use it."),
        QString(),
        QStringLiteral("## Beta software"),
        QStringLiteral("The application is under active development and is provided \"as is\", without warranties. "
                       "Features may change and issues may occur. Keep your own backups of important orders, "
                       "beside the local backups the application makes."),
        QString(),
        QStringLiteral("## Limitation of liability"),
        QStringLiteral("To the extent the law permits, %1 is not liable for indirect or consequential loss, or for "
                       "loss of data or profit. Nothing in these terms limits liability that the law does not allow "
                       "to be limited.")
            .arg(kMaker),
        QString(),
        QStringLiteral("## Intellectual property"),
        QStringLiteral("The application and its design remain ours. Your photographs and your customers' data "
                       "remain yours."),
        QString(),
        QStringLiteral("## Termination"),
        QStringLiteral("You may stop using the application at any time. We may suspend or end your access if these "
                       "terms are breached."),
        QString(),
        QStringLiteral("## Contact"),
        QStringLiteral("Questions about these terms: %1.").arg(kContact),
    };
    return lines.join(QLatin1Char('\n'));
}

// An empty line never enters the loop and counts as blank. Only spaces and tabs are accepted, so a
// line holding just a carriage return is not blank and becomes a Paragraph.
bool isBlank(const QString& line) {
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) return false;
    return true;
}

}  // namespace

// Everything other than privacy gets the second title, and legalText() chooses in the same way. A
// new enumerator therefore needs its own case in both, and a place in the list that
// legalDocFromTitle() walks.
QString legalTitle(LegalDoc doc) {
    return doc == LegalDoc::privacy ? QStringLiteral("Privacy Policy") : QStringLiteral("Terms of Use");
}

// Compares against legalTitle() itself, so the two directions cannot drift apart. The match is
// case-sensitive and untrimmed: "Terms of Use" gives terms, while "terms of use" gives nullopt.
std::optional<LegalDoc> legalDocFromTitle(const QString& title) {
    for (const LegalDoc doc : {LegalDoc::privacy, LegalDoc::terms})
        if (legalTitle(doc) == title) return doc;
    return std::nullopt;
}

// The first call builds both texts, whichever document is asked for. The reference points to a
// function-local static, so it stays valid for the callers until the program shuts down.
const QString& legalText(LegalDoc doc) {
    static const QString privacy = privacyText();
    static const QString terms = termsText();
    return doc == LegalDoc::privacy ? privacy : terms;
}

// Yields exactly one entry per line, in order, so empty text gives a single Spacer. A marker
// counts only at the very start and with its space: " # x", "#x" and "### x" are all Paragraphs.
QList<LegalLine> legalLines(const QString& text) {
    QList<LegalLine> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The order of the first two tests does not matter: "## Sharing" fails this one because
        // its second character is "#", not a space. The number passed to mid() is the length of
        // the marker, space included.
        if (line.startsWith(QLatin1String("# ")))
            out.append({LegalLine::Kind::Title, line.mid(2)});
        else if (line.startsWith(QLatin1String("## ")))
            out.append({LegalLine::Kind::Heading, line.mid(3)});
        else if (line.startsWith(QLatin1String("- ")))
            out.append({LegalLine::Kind::Bullet, line.mid(2)});
        else if (isBlank(line))
            out.append({LegalLine::Kind::Spacer, {}});
        else
            out.append({LegalLine::Kind::Paragraph, line});
    }
    return out;
}

// Splitting at the double asterisks makes the pieces alternate: even indexes lie outside a pair,
// odd ones inside. "a **b** c" gives "a ", "b", " c" and so "a <b>b</b> c". A line that opens with
// bold text starts with an empty piece 0, which keeps the alternation right.
QString inlineMarkdownHtml(const QString& text) {
    const QStringList pieces = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each piece is escaped before the tags are added; escaping the finished string would turn
        // the <b> tags themselves into visible text.
        const QString escaped = pieces[i].toHtmlEscaped();
        if (i % 2 == 0)
            html += escaped;
        else if (i + 1 < pieces.size())
            html += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else
            html += QStringLiteral("**") + escaped;  // an opening "**" without its partner stays as written
    }
    return html;
}

}  // namespace corvane::ui
