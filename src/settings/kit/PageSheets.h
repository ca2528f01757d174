#pragma once
// The sheets the settings page presents for its sections: the room calibration sheet while a room is being
// calibrated, and the layout designer while a custom layout is being edited. A section opens one by handing
// over the room (with the sheet's maker) or layout; the sheet works on its own copy, and only its save
// reaches the catalogue (the room replaced by id, the layout replaced or appended), after which the sheet
// closes; Cancel, Escape or any other way of closing leaves the catalogue untouched and clears the state.
// The page's own object (SettingsPage::pageObject), so a sheet outlives the section content that opened it;
// main thread.

#include "model/CustomLayout.h"
#include "model/RoomScene.h"

#include "ui/Sheet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace corvane::settings {

class SettingsPage;

class PageSheets : public QObject {
    Q_OBJECT
public:
    explicit PageSheets(SettingsPage& page);

    /// Makes the calibration sheet's content for a copy of `room`: Save hands the calibrated room to `onSave`,
    /// Cancel or Escape call `onCancel`.
    using CalibrationSheetMaker = std::function<QWidget*(const RoomScene& room, std::function<void(RoomScene)> onSave,
                                                         std::function<void()> onCancel)>;

    /// Opens the calibration sheet `makeSheet` makes for `room` (one open already is replaced).
    void calibrate(const RoomScene& room, const CalibrationSheetMaker& makeSheet);
    const std::optional<RoomScene>& calibratingScene() const { return m_calibratingScene; }

    /// Whether the application has a layout designer to open.
    bool canEditLayouts() const;
    /// Opens the layout designer on a copy of `layout`; nothing without a designer.
    void editCustomLayout(const CustomLayout& layout);
    const std::optional<CustomLayout>& editingCustomLayout() const { return m_editingCustomLayout; }

    /// The sheet shown now; null when none is.
    ui::Sheet* sheet() const { return m_sheet; }

private:
    /// Shows `content` in a new sheet over the page; `cleared` runs however it closes.
    void present(QWidget* content, std::function<void()> cleared);
    void close();

    SettingsPage& m_page;
    std::optional<RoomScene> m_calibratingScene;
    std::optional<CustomLayout> m_editingCustomLayout;
    QPointer<ui::Sheet> m_sheet;
};

}  // namespace corvane::settings
