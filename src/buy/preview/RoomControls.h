#pragma once
// The room view's controls: the room button of the preview toolbar (a house, filled while a room is shown;
// present only while the studio has a calibrated room) with its picker of rooms, and the banner laid over
// the top of the preview while a room is shown (a menu of rooms under the room's name, and the exit button).
// Each follows the state by itself. Owned by the preview that places them; main thread.

#include "model/RoomScene.h"
#include "ui/CircleButton.h"
#include "ui/Popover.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QMenu;
namespace corvane::buy {

class BuyState;

/// The picker's rows: "No room", then one per calibrated room with its photo, its name and a checkmark on
/// the room shown. A click chooses and closes the picker. The photos come from the state's image cache and
/// join their rows as they arrive; the picker itself reads no file.
class RoomPicker : public QWidget {
    Q_OBJECT
public:
    explicit RoomPicker(BuyState& state, QWidget* parent = nullptr);
    /// The row buttons in order ("No room" first).
    QList<QAbstractButton*> rows() const;
    /// Whether row `row` of rows() shows its room's photo.
    bool showsPhoto(int row) const;
};

class RoomButton : public ui::CircleButton {
    Q_OBJECT
public:
    /// `state` must outlive the button.
    explicit RoomButton(BuyState& state, QWidget* parent = nullptr);
    ~RoomButton() override;

    /// The room picker while it is open, else null.
    ui::Popover* picker() const { return m_picker; }

private:
    void follow();
    void followPicker();

    BuyState& m_state;
    QPointer<ui::Popover> m_picker;
};

class RoomBanner : public QWidget {
    Q_OBJECT
public:
    /// `state` must outlive the banner.
    explicit RoomBanner(BuyState& state, QWidget* parent = nullptr);

    /// The menu of rooms, rebuilt whenever the rooms or the room shown change.
    QMenu* menu() const { return m_menu; }
    QAbstractButton* menuButton() const { return m_menuButton; }
    QAbstractButton* exitButton() const { return m_exit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BuyState& m_state;
    QAbstractButton* m_menuButton = nullptr;
    QAbstractButton* m_exit = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace corvane::buy
