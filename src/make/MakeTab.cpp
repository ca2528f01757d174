#include "make/MakeTab.h"

namespace corvane::make {

QString tabTitle(MakeTab tab) {
    return tab == MakeTab::files ? QStringLiteral("Export files") : QStringLiteral("Export slideshow");
}

QString tabSymbol(MakeTab tab) {
    return tab == MakeTab::files ? QStringLiteral("shippingbox.fill") : QStringLiteral("film.fill");
}

QString tabDescription(MakeTab tab) {
    return tab == MakeTab::files ? QStringLiteral("Organise this order's files into a tidy folder after a sale.")
                                 : QStringLiteral("Export the Show as a video to send or share with the client.");
}

std::optional<MakeTab> makeTabFromRaw(const QString& raw) {
    for (MakeTab tab : {MakeTab::files, MakeTab::slideshow})
        if (tabTitle(tab) == raw) return tab;
    return std::nullopt;
}

}  // namespace corvane::make
