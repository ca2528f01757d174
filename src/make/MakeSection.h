#pragma once
// The Make section's page for the main window. Main thread.

#include "ui/section/SectionContext.h"

namespace corvane::make {

/// Builds the Make screen with its "Export files" and "Export slideshow" tabs, starting on "Export files".
ui::SectionFactory makeSectionFactory();

}  // namespace corvane::make
