#pragma once
// LayoutDesignerView: the layout designer, 1060 × 760 points: the header row, the inspector pane with the
// add controls under it, and the canvas. It edits its own working copy of one CustomLayout (LayoutEditor,
// with its own undo stack: Ctrl+Z and Ctrl+Shift+Z inside the designer) and stores nothing: Save announces
// the working copy as it stands, Cancel and Escape announce the cancel, and closing is the opener's business.
// It reads the frames and the display unit from the studio catalogue. Main thread; owned by its opener.

#include "model/CustomLayout.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::designer {

class DesignerHeader;
class DesignerInspector;
class LayoutCanvas;
class LayoutEditor;

class LayoutDesignerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1060;
    static constexpr int kHeight = 760;

    LayoutDesignerView(CustomLayout layout, store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                       QWidget* parent = nullptr);
    ~LayoutDesignerView() override;

    LayoutEditor& editor() const { return *m_editor; }
    DesignerHeader* header() const { return m_header; }
    DesignerInspector* inspector() const { return m_inspector; }
    LayoutCanvas* canvas() const { return m_canvas; }
    QWidget* addShapeButton() const { return m_addShape; }
    QWidget* addTextButton() const { return m_addText; }

Q_SIGNALS:
    /// Save was pressed: the working copy as it stands (no trimming, rounding or clean-up).
    void saveRequested(const CustomLayout& layout);
    /// Cancel or Escape: the working copy is to be dropped.
    void cancelRequested();

private:
    QWidget* buildInspectorPane();
    QWidget* buildAddControls();

    store::StudioCatalogue& m_catalogue;
    std::unique_ptr<LayoutEditor> m_editor;
    DesignerHeader* m_header;
    DesignerInspector* m_inspector = nullptr;
    LayoutCanvas* m_canvas;
    QWidget* m_addShape = nullptr;
    QWidget* m_addText = nullptr;
};

}  // namespace corvane::designer
