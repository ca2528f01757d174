#pragma once
// The sheet that measures a room photo's scale: the photo fitted into a dark area, a line the photographer
// drags over something of known length (shown with its length in image pixels), the real length typed in
// inches, and "Save scale", which hands the room with its scale and line midpoint to `onSave`; "Cancel" or
// Escape call `onCancel`. The photo is drawn from a screen-sized copy read through the guarded image
// reading; a photo that does not read leaves the area dark and saving does nothing. The arithmetic is
// RoomCalibration's. Shown in a sheet by the settings page; main thread.

#include "settings/rooms/RoomCalibration.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace corvane::ui {
class Button;
}

namespace corvane::settings {

/// The photo area: the fitted photo, the measuring line and its label; takes the drag.
class RoomPhotoArea : public QWidget {
    Q_OBJECT
public:
    RoomPhotoArea(RoomCalibration& state, QImage photo, QWidget* parent = nullptr);

Q_SIGNALS:
    void lineChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RoomCalibration& m_state;
    QImage m_photo;
};

class RoomCalibrationSheet : public QWidget {
    Q_OBJECT
public:
    /// The sheet for `scene`, whose photo is read from the rooms folder now.
    RoomCalibrationSheet(const RoomScene& scene, std::function<void(RoomScene)> onSave, std::function<void()> onCancel,
                         QWidget* parent = nullptr);

    RoomCalibration& state() { return m_state; }
    RoomPhotoArea* photoArea() const { return m_area; }
    QLineEdit* lengthField() const { return m_length; }
    ui::Button* saveButton() const { return m_save; }
    ui::Button* cancelButton() const { return m_cancel; }
    QLabel* lineText() const { return m_lineText; }
    /// Why the last "Save scale" saved nothing, or why the length typed cannot be used; hidden otherwise.
    QLabel* problemText() const { return m_problem; }
    /// "Save scale": hands the updated room on when every check passes, else does nothing.
    void saveScale();

private:
    void showState();

    RoomCalibration m_state;
    std::function<void(RoomScene)> m_onSave;
    RoomPhotoArea* m_area;
    QLineEdit* m_length;
    ui::Button* m_save;
    ui::Button* m_cancel;
    QLabel* m_lineText;
    QLabel* m_problem;
};

}  // namespace corvane::settings
