#pragma once
// Money typed into every field that takes it, as a person types it: over the field's selected text, then
// Return. One table for all of them, a column per kind of field, each field starting at 25: the cart's line
// prices (the C form with a decimal comma, empty is 0, a product line held at 0 below 0), the cart's
// adjustment and payment amount (the user's locale, groups allowed, empty is 0), the catalogue's prices in
// the settings (the user's locale, empty refused) and a layout's prices in the designer (likewise). Header
// only; main thread.

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <optional>
#include <vector>

namespace corvane::test {

/// What a field does with one typed text: the value it then holds (none: it kept 25) and whether a notice
/// says it did not take the text as typed.
struct MoneyOutcome {
    std::optional<double> value;
    bool notice = false;
};

struct MoneyEntryRow {
    const char* locale;
    const char* typed;
    MoneyOutcome customLine;   ///< a custom cart line's price
    MoneyOutcome productLine;  ///< a product cart line's price
    MoneyOutcome orderAmount;  ///< the cart's adjustment, and the payment amount
    MoneyOutcome catalogue;    ///< a price of the catalogue in the settings
    MoneyOutcome layout;       ///< a price of a custom layout in the designer
};

inline const std::vector<MoneyEntryRow>& moneyEntryRows() {
    const MoneyOutcome kept{std::nullopt, true};
    static const std::vector<MoneyEntryRow> rows = {
        // locale, typed; then the custom line, product line, order amount, catalogue and layout columns
        {"en_GB", "-50", {-50}, {0, true}, {-50}, {-50}, {-50}},
        {"en_GB", "-", kept, kept, kept, kept, kept},
        {"en_GB", "\u221250", kept, kept, {-50}, {-50}, {-50}},  // the minus sign of typography
        {"en_GB", "5-0", kept, kept, kept, kept, kept},
        {"en_GB", "abc", kept, kept, kept, kept, kept},
        {"en_GB", "", {0}, {0}, {0}, kept, kept},
        {"en_GB", "1e3", {1000}, {1000}, {1000}, {1000}, {1000}},
        {"en_GB", "nan", kept, kept, kept, kept, kept},
        {"en_GB", "inf", kept, kept, kept, kept, kept},
        {"en_GB", "1e13", kept, kept, kept, kept, kept},  // beyond the money limit
        {"en_GB", "12.5", {12.5}, {12.5}, {12.5}, {12.5}, {12.5}},
        {"en_GB", "12,5", {12.5}, {12.5}, kept, kept, kept},
        {"de_DE", "12,5", {12.5}, {12.5}, {12.5}, {12.5}, {12.5}},
        {"de_DE", "12.5", {12.5}, {12.5}, kept, kept, kept},
        {"de_DE", "-50", {-50}, {0, true}, {-50}, {-50}, {-50}},
        {"de_DE", "\u221250", kept, kept, {-50}, {-50}, {-50}},
    };
    return rows;
}

/// Gives `field` the keyboard, selects its whole text and types `text` over it key by key (characters
/// beyond ASCII as the key press that carries them; nothing as Backspace, which clears the selection), then
/// presses Return.
inline void typeOverAndReturn(QLineEdit* field, const QString& text) {
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QCoreApplication::processEvents();
    field->selectAll();
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace corvane::test
