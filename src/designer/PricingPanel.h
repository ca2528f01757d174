#pragma once
// The content of the designer's pricing popover: how designs on the layout are priced (unpriced, a fixed
// price, or size bands with their rule). The segment shown is the panel's own choice, set from the layout
// when the panel opens; every control writes the working copy at once through the editor. Owned by the
// popover; main thread.

#include "designer/model/LayoutPricing.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::designer {

class LayoutEditor;

class PricingPanel : public QWidget {
    Q_OBJECT
public:
    explicit PricingPanel(LayoutEditor& editor, QWidget* parent = nullptr);

    PricingMode mode() const { return m_mode; }
    /// The segmented picker's choice: stored, then the layout changed as the mode says.
    void chooseMode(PricingMode mode);
    ui::SegmentedControl* modePicker() const { return m_picker; }

private:
    /// Rebuilds the rows when the mode, the bands or the rule changed; else shows the values.
    void follow();
    void rebuild();
    QWidget* caption(const QString& text);

    LayoutEditor& m_editor;
    PricingMode m_mode;
    ui::SegmentedControl* m_picker;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
    QString m_shape;
    std::vector<std::function<void()>> m_refreshers;
};

}  // namespace corvane::designer
