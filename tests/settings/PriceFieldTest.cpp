// The catalogue's price field, as every price of the settings uses it, typed as a person types: what it
// stores and what its notice says when it keeps the stored price.
#include "settings/fields/NumberField.h"
#include "support/LocaleScope.h"
#include "support/MoneyEntryRows.h"
#include "ui/EntryNotice.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(PriceFieldTest, MoneyTypedIsStoredOrTheFieldSaysWhyNot) {
    QWidget window;
    double stored = 25;
    auto* field = new settings::PriceField({[&] { return stored; }, [&](double v) { stored = v; }, {}},
                                           QStringLiteral("0"), {}, &window);
    window.resize(300, 120);
    window.show();
    for (const MoneyEntryRow& row : moneyEntryRows()) {
        const LocaleScope locale{QLocale(QString::fromLatin1(row.locale))};
        SCOPED_TRACE(std::string(row.locale) + " '" + row.typed + "'");
        stored = 25;
        field->refreshText();
        typeOverAndReturn(field->lineEdit(), QString::fromUtf8(row.typed));
        EXPECT_EQ(stored, row.catalogue.value.value_or(25));
        EXPECT_EQ(ui::EntryNotice::shownFor(field->lineEdit()).isEmpty(), !row.catalogue.notice);
    }

    // The notice names what was typed and the price kept; blank text says nothing was typed.
    const LocaleScope english{QLocale(QStringLiteral("en_GB"))};
    stored = 25;
    field->refreshText();
    typeOverAndReturn(field->lineEdit(), QStringLiteral("1e13"));
    EXPECT_EQ(ui::EntryNotice::shownFor(field->lineEdit()).toStdString(),
              "\u201C1e13\u201D is too large, so it stays 25.");
    typeOverAndReturn(field->lineEdit(), QString());
    EXPECT_EQ(ui::EntryNotice::shownFor(field->lineEdit()).toStdString(), "Nothing was typed, so it stays 25.");
}

}  // namespace
}  // namespace corvane::test
