#include "model/TaxText.h"

#include "model/AppSettings.h"
#include "platform/Format.h"

#include <array>
#include <charconv>

namespace corvane {

QString taxName(const AppSettings& settings) {
    return settings.vatLabel.isEmpty() ? QStringLiteral("VAT") : settings.vatLabel;
}

QString taxRateNumber(double vatRatePercent) {
    // Fixed notation however large or small the rate: a percentage is never written "1e+02". Room for the
    // longest fixed text of a double.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                      platform::format::withoutNegativeZero(vatRatePercent), std::chars_format::fixed);
    if (ec != std::errc()) return {};
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString taxRateText(double vatRatePercent) { return taxRateNumber(vatRatePercent) + QLatin1Char('%'); }

QString taxRowLabel(const AppSettings& settings) {
    return taxName(settings) + QStringLiteral(" @ ") + taxRateText(settings.vatRatePercent);
}

}  // namespace corvane
