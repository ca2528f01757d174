/*
 * Maps each section to its raw text and its symbol name, and finds a section again from its raw
 * text. The reverse search compares against rawValue itself, so the two directions cannot
 * disagree.
 */
#include "ui/section/AppSection.h"

namespace corvane::ui {

QString rawValue(AppSection section) {
    switch (section) {
        case AppSection::show:
            return QStringLiteral("Show");
        case AppSection::choose:
            return QStringLiteral("Choose");
        case AppSection::buy:
            return QStringLiteral("Buy");
        case AppSection::make:
            return QStringLiteral("Make");
    }
    // Reached only by a value that has no case above; the result is then a null string.
    return {};
}

std::optional<AppSection> sectionFromRawValue(const QString& text) {
    for (AppSection section : allSections) {
        if (rawValue(section) == text) return section;
    }
    return std::nullopt;
}

QString sectionSymbol(AppSection section) {
    switch (section) {
        case AppSection::show:
            return QStringLiteral("play.rectangle.on.rectangle");
        case AppSection::choose:
            return QStringLiteral("checklist");
        case AppSection::buy:
            return QStringLiteral("cart");
        case AppSection::make:
            return QStringLiteral("hammer");
    }
    return {};
}

}  // namespace corvane::ui
