/*
 * Keeps at most one layout sheet in step with the state's edited layout, both at construction and
 * on each change signal.
 */
#include "buy/screen/LayoutSheetHost.h"

#include "buy/state/BuyState.h"
#include "buy/state/CustomLayoutLauncher.h"
#include "designer/LayoutDesignerSheet.h"
#include "store/StudioCatalogue.h"

#include <QWidget>

namespace corvane::buy {

LayoutSheetHost::LayoutSheetHost(BuyState& state, QWidget* window, QObject* parent)
    : QObject(parent), m_state(state), m_window(window) {
    connect(&state, &BuyState::editingLayoutChanged, this, &LayoutSheetHost::follow);
    follow();
}

LayoutSheetHost::~LayoutSheetHost() {
    // Disconnected before closing, so that `closed` cannot reach this half-destroyed host and
    // clear the state's layout.
    if (m_sheet) {
        disconnect(m_sheet, nullptr, this, nullptr);
        m_sheet->close();
    }
}

designer::LayoutDesignerSheet* LayoutSheetHost::sheet() const { return m_sheet; }

void LayoutSheetHost::follow() {
    const std::optional<CustomLayout>& layout = m_state.editingLayout();
    if (m_sheet) {
        // A sheet shows one layout: a new one replaces it, none closes it.
        disconnect(m_sheet, nullptr, this, nullptr);
        // With the handler already disconnected, this close cannot wipe the new layout that the
        // state now holds.
        m_sheet->close();
        m_sheet.clear();
    }
    if (!layout) return;
    BuyState& state = m_state;
    m_sheet = designer::openLayoutDesigner(
        m_window, state.catalogue(), state.preferences(), *layout,
        [&state](const CustomLayout& edited) { saveEditedLayout(state, edited); },
        [&state] { cancelLayoutEditing(state); });
    connect(m_sheet, &ui::Sheet::closed, this, [this] {
        // Cleared first: the change signal from the next line runs `follow`, which then finds no
        // sheet to close again.
        m_sheet.clear();
        m_state.setEditingLayout(std::nullopt);
    });
}

}  // namespace corvane::buy
