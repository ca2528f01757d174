#pragma once
// The Make section's page for the main window. Main thread.

#include "ui/section/SectionContext.h"

namespace corvane::make {

/// Builds the Make screen with its "Export slideshow" tab. ("Export files" joins when its cards exist.)
ui::SectionFactory makeSectionFactory();

}  // namespace corvane::make
