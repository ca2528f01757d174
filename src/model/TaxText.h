#pragma once
// How the studio's tax is named and its rate written, in every place that shows them: the cart's totals, the
// order PDF and the Light Blue order file. Plain functions of the settings; any thread.

#include <QString>

namespace corvane {

struct AppSettings;

/// The name of the tax: `vatLabel` as stored when it holds anything (a space counts), else "VAT".
QString taxName(const AppSettings& settings);

/// `vatRatePercent` as the studio set it, without a percent sign: the shortest decimal that reads back as
/// the stored rate ("20", "12.5", "8.25", "7.375"). Never rounded to fewer places: the rate printed on the
/// customer's documents is the one the prices were taxed at.
QString taxRateNumber(double vatRatePercent);

/// `taxRateNumber` followed by "%": "8.25%".
QString taxRateText(double vatRatePercent);

/// The tax row of the totals: the tax's name, " @ " and the rate ("VAT @ 20%", "Sales tax @ 8.25%").
QString taxRowLabel(const AppSettings& settings);

}  // namespace corvane
