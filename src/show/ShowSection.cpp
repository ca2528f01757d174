#include "show/ShowSection.h"

#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"

namespace corvane::show {

ui::SectionFactory showSectionFactory() {
    return [](const ui::SectionContext& context) -> QWidget* { return new ShowView(context); };
}

}  // namespace corvane::show
