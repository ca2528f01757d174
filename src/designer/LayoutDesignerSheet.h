#pragma once
// The one way to open the layout designer: a sheet over the opener's window holding a LayoutDesignerView on
// a copy of `layout` (a new one or a stored one). Save calls `onSave` with the edited copy and Cancel or
// Escape calls `onCancel`; the designer stores nothing and does not close itself: the opener closes the
// sheet (`close()`) once it has done what the action asks. A sheet closed any other way calls neither.
//
//     designer::openLayoutDesigner(window, catalogue, preferences, layout,
//         [&](const CustomLayout& edited) { catalogue.saveCustomLayout(edited); sheet->close(); }, ...);
//
// Without an `onSave`, Save stores the layout in the catalogue (saveCustomLayout) and closes the sheet;
// without an `onCancel`, Cancel closes it. Main thread; the sheet is owned by `parent` and deletes itself
// when closed.

#include "model/CustomLayout.h"
#include "ui/Sheet.h"

#include <functional>

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::designer {

class LayoutDesignerView;

using LayoutSaveAction = std::function<void(const CustomLayout& layout)>;
using LayoutCancelAction = std::function<void()>;

class LayoutDesignerSheet : public ui::Sheet {
    Q_OBJECT
public:
    LayoutDesignerSheet(QWidget* parent, store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                        CustomLayout layout, LayoutSaveAction onSave, LayoutCancelAction onCancel);

    LayoutDesignerView* designer() const { return m_view; }

private:
    LayoutDesignerView* m_view;
};

/// Opens the designer on `layout` in a sheet over `parent`'s window and returns the sheet (already shown).
LayoutDesignerSheet* openLayoutDesigner(QWidget* parent, store::StudioCatalogue& catalogue,
                                        platform::Preferences& preferences, CustomLayout layout,
                                        LayoutSaveAction onSave = {}, LayoutCancelAction onCancel = {});

}  // namespace corvane::designer
