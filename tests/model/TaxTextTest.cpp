// The tax's name and rate as every document writes them: the rate exactly as the studio set it, in the C
// locale's digits whatever the user's locale.
#include "model/AppSettings.h"
#include "model/TaxText.h"

#include "support/LocaleScope.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace corvane;

TEST(TaxText, theRateReadsAsTheStudioSetIt) {
    const struct Row {
        double rate;
        const char* text;
    } rows[] = {
        {20, "20%"},           {12.5, "12.5%"},   {8.25, "8.25%"},
        {7.375, "7.375%"},     {7.75, "7.75%"},   {0, "0%"},
        {-0.0, "0%"},          {5, "5%"},         {100, "100%"},
        {1000000, "1000000%"}, {0.001, "0.001%"}, {17.65432, "17.65432%"},
    };
    // A comma-decimal locale changes nothing: the documents are read by software as well as people.
    const test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const Row& row : rows) {
        EXPECT_EQ(taxRateText(row.rate), QString::fromLatin1(row.text)) << row.rate;
        EXPECT_EQ(taxRateNumber(row.rate), QString::fromLatin1(row.text).chopped(1)) << row.rate;
    }
}

TEST(TaxText, theNameIsTheLabelAsStoredOrVat) {
    AppSettings settings;
    settings.vatRatePercent = 8.25;
    const struct Row {
        const char* label;
        const char* name;
    } rows[] = {{"", "VAT"}, {" ", " "}, {"GST", "GST"}, {"Sales tax", "Sales tax"}};
    for (const Row& row : rows) {
        settings.vatLabel = QString::fromUtf8(row.label);
        EXPECT_EQ(taxName(settings), QString::fromUtf8(row.name)) << row.label;
        EXPECT_EQ(taxRowLabel(settings), QString::fromUtf8(row.name) + QStringLiteral(" @ 8.25%")) << row.label;
    }
}
