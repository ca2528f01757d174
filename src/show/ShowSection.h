#pragma once
// The Show section's entry point for the main window: the factory of its page.

#include "ui/section/SectionContext.h"

namespace corvane::show {

/// Builds the Show screen's page on the section's context.
ui::SectionFactory showSectionFactory();

}  // namespace corvane::show
