#pragma once
// The page factories of the four sections as the application makes them, for the tests of the whole window.

#include "app/shell/ContentView.h"
#include "buy/screen/BuyPage.h"
#include "choose/ChooseView.h"
#include "make/MakeSection.h"
#include "show/ShowSection.h"

namespace corvane::test {

inline app::SectionFactories everySectionPage() {
    app::SectionFactories sections;
    sections[app::AppSection::show] = show::showSectionFactory();
    sections[app::AppSection::choose] = &choose::makeChooseSection;
    sections[app::AppSection::buy] = &buy::makeBuySection;
    sections[app::AppSection::make] = make::makeSectionFactory();
    return sections;
}

}  // namespace corvane::test
