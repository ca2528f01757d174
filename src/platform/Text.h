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

/// `text` without control characters (C0, DEL, C1), for a text shown on one line or made into a file name:
/// those that break or space a line (tab, line feed, vertical tab, form feed, carriage return, next line) and
/// the line and paragraph separators become a space, so the words they parted stay apart; the others are
/// dropped. Format characters such as the direction marks stay: right-to-left names are written with them.
QString withoutControlCharacters(const QString& text);

/// `text` without the controls that set the direction of what follows them: the embeddings and overrides
/// (U+202A–U+202E) and the isolates (U+2066–U+2069). The marks (U+200E, U+200F, U+061C) stay: they only lean
/// the characters beside them and cannot turn a run of text around.
QString withoutDirectionControls(const QString& text);

/// `name`, a text from outside (a customer's name, a file's, an album's, a Folio's), made fit to stand inside
/// one of our sentences: on one line (withoutControlCharacters) and set apart between U+2068 FIRST STRONG
/// ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so that whichever way it runs, and whatever direction controls it
/// holds, the sentence around it keeps its own order. The name's own isolates are balanced first, so none of
/// them can close ours early or keep it open.
QString isolated(const QString& name);

/// The first `count` user-perceived characters (grapheme clusters) of `text`; shorter text whole.
QString firstCharacters(const QString& text, qsizetype count);
/// `text` with whole user-perceived characters cut from its end until it is at most `maxUnits` UTF-16 code units
/// long; however long the text, only its characters around the cut are looked at.
QString withinCodeUnits(const QString& text, qsizetype maxUnits);
/// The number of user-perceived characters (grapheme clusters) of `text`.
qsizetype characterCount(const QString& text);
/// `text` with whole user-perceived characters cut from its end until its UTF-8 form is at most `maxBytes`
/// long; a multi-byte character or a combined sequence is never split.
QString withinUtf8Bytes(const QString& text, qsizetype maxBytes);

}  // namespace corvane::platform
