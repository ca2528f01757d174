/*
 * Turns the notes left by a finished save or open of a Folio file into sentences for the user.
 * Saving lists missing and oversized pictures by name; opening reports shortened texts. With
 * nothing to report, the save text is empty.
 */
#include "store/FolioActions.h"

#include "platform/Text.h"
#include "store/core/ShortenedTexts.h"

#include <algorithm>

namespace corvane::store {
namespace {

/// `names` quoted for a sentence, each set apart from it: the first ten, then how many more.
QString quotedNames(const QStringList& names) {
    constexpr qsizetype kNamed = 10;
    QStringList quoted;
    // The smaller of the two counts keeps `first` within the list. Twelve names give ten quoted
    // ones and "and 2 more".
    for (const QString& name : names.first(std::min(kNamed, names.size())))
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(platform::isolated(name)));
    QString list = quoted.join(QStringLiteral(", "));
    if (names.size() > kNamed) list += QStringLiteral(" and %1 more").arg(names.size() - kNamed);
    return list;
}

}  // namespace

QString savedFolioNotesText(const FolioFileNotes& notes, const QString& file) {
    const auto pictures = [](const QStringList& names) {
        return names.size() == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(names.size());
    };
    QStringList sentences;
    // The three-argument `arg` fills all places in one pass, so a "%1" inside a photo's name is
    // not taken for a placeholder.
    if (!notes.leftOut.isEmpty())
        sentences.append(QStringLiteral("%1 was saved without %2 this computer does not have: %3. A photo's picture is "
                                        "made again only from its original, which is not here or is not a photo.")
                             .arg(file, pictures(notes.leftOut), quotedNames(notes.leftOut)));
    if (!notes.tooLarge.isEmpty())
        sentences.append(
            QStringLiteral("%1 was saved without %2 larger than a Folio file carries: %3. Where the file is opened, a "
                           "photo's picture is made again from its original.")
                .arg(file, pictures(notes.tooLarge), quotedNames(notes.tooLarge)));
    return sentences.join(QLatin1Char(' '));
}

QString openedFolioShortenedText(const FolioFileNotes& notes) {
    // The names are for reading; the count comes from the list of field paths.
    return shortenedTextsSentence(QStringLiteral("This Folio"), notes.shortenedNames, notes.shortenedTexts.size());
}

}  // namespace corvane::store
