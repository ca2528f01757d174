#pragma once
// The tabs of the Make screen: their titles (also their raw texts), symbols and the line under the screen's
// title. Plain values; any thread.

#include <QString>

#include <optional>

namespace corvane::make {

enum class MakeTab { files, slideshow };

/// "Export files" or "Export slideshow".
QString tabTitle(MakeTab tab);
/// "shippingbox.fill" or "film.fill".
QString tabSymbol(MakeTab tab);
/// The description under the screen's title while `tab` is selected.
QString tabDescription(MakeTab tab);
/// The tab whose title is `raw`; none for any other text.
std::optional<MakeTab> makeTabFromRaw(const QString& raw);

}  // namespace corvane::make
