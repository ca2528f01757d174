#pragma once
// Typing faster than the window draws: presses that the window system hands over together, as it does with
// keys typed while the application was busy, and the bursts every screen that decides by key must take key
// by key. Header only: the store is linked by the programs that use it. Main thread.

#include "support/NamedPhotos.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::test {

/// Types each character of `keys` into the focus widget of the active window (the window itself when no
/// widget has the focus), with no turn of the event loop between the presses nor after the last.
inline void typeInOneBurst(const QString& keys) {
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!focus) {
            ADD_FAILURE() << "no window has the keyboard";
            return;
        }
        QTest::keyClick(focus, key.toLatin1());
    }
}

/// A burst typed at photos a, b, c and d (all yes) while a is viewed alone, and what it must leave.
struct DecisionBurst {
    const char* keys;
    const char* outcome;        ///< burstOutcome() afterwards
    const char* comparedAfter;  ///< the names compared afterwards
};

inline constexpr DecisionBurst kDecisionBursts[] = {
    {"3333", "nnnn |", ""},       // each decision goes on to the next photo; the last closes the view
    {"2f3f", "mnyy | b c", "c"},  // a favourite lands on the photo the decision before moved to
    {"1f", "yyyy | b", "b"},      // a decision the photo had already still moves on
};

/// The decisions of photos a to d (y, m, n or ?) and, after " |", the names of the favourites.
template <class Owner>
QString burstOutcome(const Owner& store) {
    QString outcome;
    QString favourites;
    for (const QString name : {"a", "b", "c", "d"}) {
        const ImageItem& photo = named_photos::find(store, name);
        outcome += QLatin1Char("?ymn"[int(photo.decision)]);
        if (photo.isFavorite) favourites += QLatin1Char(' ') + name;
    }
    return outcome + QStringLiteral(" |") + favourites;
}

}  // namespace corvane::test
