#pragma once
// The designer window's header row: the layout's name, its proportion (with swap and presets) or its locked
// size in the display unit, the default frame, the pricing button with its popover, the kind badge, Cancel
// and Save (enabled for a named layout with at least one box). Owned by the designer view; main thread.

#include "model/AppSettings.h"
#include "model/FrameStyle.h"

#include "ui/Popover.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace corvane::ui {
class Button;
}

namespace corvane::designer {

class LayoutEditor;
class PricingPanel;

/// The kind badge's text: "Collage", "Wall Art", and "Cluster" for every other kind.
QString kindBadgeText(ProductKind kind);

class DesignerHeader : public QWidget {
    Q_OBJECT
public:
    DesignerHeader(LayoutEditor& editor, QWidget* parent = nullptr);

    /// The frame picker's mouldings (it is absent for wall art).
    void setFrames(const std::vector<FrameStyle>& frames);
    /// Shows the lengths in the display unit of the settings.
    void setUnits(LengthUnit units);

    QLineEdit* nameField() const { return m_name; }
    ui::Button* saveButton() const { return m_save; }
    ui::Button* cancelButton() const { return m_cancel; }
    ui::Button* pricingButton() const { return m_pricing; }
    QComboBox* framePicker() const { return m_frame; }
    /// The pricing popover while it is open.
    ui::Popover* pricingPopover() const { return m_pricingPopover; }
    void openPricing();

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();

private:
    void follow();
    void rebuildSize();

    LayoutEditor& m_editor;
    QLineEdit* m_name;
    QLabel* m_sizeCaption;
    QWidget* m_sizeGroup = nullptr;
    QHBoxLayout* m_sizeHost;
    QComboBox* m_frame = nullptr;
    std::vector<FrameStyle> m_frames;
    ui::Button* m_pricing;
    ui::Button* m_cancel;
    ui::Button* m_save;
    QPointer<ui::Popover> m_pricingPopover;
    bool m_sizeLocked = false;
    LengthUnit m_units = LengthUnit::inches;
    std::vector<std::function<void()>> m_refreshers;
};

}  // namespace corvane::designer
