#include "make/MakeSection.h"

#include "make/MakeView.h"
#include "platform/RevealFile.h"

namespace corvane::make {

ui::SectionFactory makeSectionFactory() {
    return [](const ui::SectionContext& context) -> QWidget* {
        VideoExportPanel::Hooks hooks;
        hooks.reveal = [](const QString& path) { platform::revealInFileManager(path); };
        return new MakeView(context.photos, context.orders, context.catalogue, context.folio, context.prompter,
                            {MakeTab::files, MakeTab::slideshow}, std::move(hooks));
    };
}

}  // namespace corvane::make
