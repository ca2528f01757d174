#pragma once
// Trimming and cutting rules for names and texts typed by the user or read from stored data. Pure functions,
// any thread.

#include <QString>

namespace corvane::platform {

/// `text` without the characters at either end for which `strip(QChar)` is true; characters inside stay.
template <class Strip>
QString trimmedBy(const QString& text, Strip strip) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text[begin])) ++begin;
    while (end > begin && strip(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

/// `text` without spaces and tabs at either end; line breaks and other white space stay, so a name made of
/// a line break is not blank.
QString trimSpacesAndTabs(const QString& text);

/// The first `count` user-perceived characters (grapheme clusters) of `text`; shorter text whole.
QString firstCharacters(const QString& text, qsizetype count);
/// The number of user-perceived characters (grapheme clusters) of `text`.
qsizetype characterCount(const QString& text);

}  // namespace corvane::platform
