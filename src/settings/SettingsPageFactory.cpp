#include "settings/SettingsPageFactory.h"

#include "designer/LayoutDesignerView.h"
#include "settings/SettingsView.h"

namespace corvane::settings {

SettingsPageBuilder settingsPageFactory(services::AuthManager* auth, services::UpdaterManager* updater) {
    return [auth, updater](const ui::SectionContext& context, ui::SettingsTab tab,
                           const std::optional<QString>& scroll) {
        SettingsPageContext page{context.catalogue, context.folio, context.preferences,
                                 context.prompter,  context.files, context.screens,
                                 context.shell,     auth,          nullptr};
        page.updater = updater;
        // The custom layouts list edits a layout in the same designer the Buy screen opens; the page's sheet
        // holds it and the page stores what Save hands back.
        page.layoutDesigner = [&catalogue = context.catalogue, &preferences = context.preferences](
                                  const CustomLayout& layout, std::function<void(CustomLayout)> onSave,
                                  std::function<void()> onCancel) -> QWidget* {
            auto* view = new designer::LayoutDesignerView(layout, catalogue, preferences);
            QObject::connect(view, &designer::LayoutDesignerView::saveRequested, view,
                             [onSave = std::move(onSave)](const CustomLayout& edited) { onSave(edited); });
            QObject::connect(view, &designer::LayoutDesignerView::cancelRequested, view, std::move(onCancel));
            return view;
        };
        return new SettingsView(std::move(page), tab, scroll);
    };
}

}  // namespace corvane::settings
