/*
 * Provides the room view's controls: a button, the list of rooms it opens in a popover, and a
 * banner naming the room shown. They do not call each other about the choice of room: each writes
 * to the session and redraws from its signals. The session's showRoomPicker flag opens and closes
 * the popover, so a picker row closes its own list by clearing that flag. Rooms offered come from
 * calibratedRooms over the catalogue's settings, and the shown one is matched by id.
 */
#include "buy/preview/RoomControls.h"

#include "buy/state/ProductSettings.h"
#include "buy/preview/RoomWall.h"
#include "buy/state/BuyState.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/ShownText.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Popover.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::buy {

namespace {

// The photo's frame in a picker row. At three device pixels a point it is 132 by 90, and a 2:3
// portrait read with a long side of 200 is about 133 wide, so it just fills the frame without
// being enlarged.
constexpr QSizeF kThumb{44, 30};
/// The long side the room photos are read at: enough to fill the thumbnail's frame at three device pixels a
/// point for photos from 2:3 to 3:2.
constexpr int kThumbPixels = 200;

/// A whole-width row of the picker: a symbol or the room's photo, the name, and a checkmark when chosen.
class PickerRow : public QAbstractButton {
public:
    // The mark and the kind of row are fixed for the row's life; a change of room shows in the
    // rows built at the next opening.
    PickerRow(const QString& name, bool checked, bool noRoom, QWidget* parent)
        : QAbstractButton(parent), m_checked(checked), m_noRoom(noRoom) {
        setText(name);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse tint in
        // paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::ArrowCursor);
    }
    bool isMarked() const { return m_checked; }
    bool showsPhoto() const { return !m_thumbnail.isNull(); }
    /// The room's photo, once read (null: none, and the row leaves its place out).
    void setThumbnail(const QImage& thumbnail) {
        m_thumbnail = thumbnail;
        // The size hint depends on the photo, so the layout must be told; the repaint is asked for
        // separately because the row's size may stay the same.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        // Must agree with the offsets in paintEvent. With a photo the lead is 44 + 10 = 54, and
        // the name, which starts at 66 and stops 36 before the right edge, gets its own width plus
        // 30.
        const qreal lead = m_noRoom ? 14 : (m_thumbnail.isNull() ? 0 : kThumb.width() + 10);
        const qreal label = QFontMetricsF(font()).horizontalAdvance(text()) + 40;
        // A room's row is 16 + 30 = 46 high with or without its photo, so the list does not change
        // height when a photo arrives; the row for no room is 32.
        return QSize(int(24 + lead + label + 14), int(16 + std::max<qreal>(m_noRoom ? 16 : kThumb.height(), 16)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (underMouse()) painter.fillRect(rect(), ui::colors::withOpacity(ui::colors::accent(), 0.12));
        qreal x = 12;
        const qreal mid = height() / 2.0;
        auto& symbols = ui::SymbolRegistry::instance();
        if (m_noRoom) {
            symbols.paint(painter, QRectF(x, mid - 7, 14, 14), QStringLiteral("xmark.circle"),
                          ui::colors::secondaryLabel());
            x += 14 + 10;
        } else if (!m_thumbnail.isNull()) {
            const QRectF frame(x, mid - kThumb.height() / 2, kThumb.width(), kThumb.height());
            QSizeF fill = QSizeF(m_thumbnail.size());
            // Scaled to cover the frame, not to fit inside it: a 200 by 100 photo becomes 60 by
            // 30, centred, and the clip cuts 8 points from each side.
            fill.scale(frame.size(), Qt::KeepAspectRatioByExpanding);
            painter.save();
            painter.setClipPath(ui::continuousRoundedRect(frame, 3));
            painter.drawImage(QRectF(frame.center() - QPointF(fill.width() / 2, fill.height() / 2), fill), m_thumbnail);
            painter.restore();
            x += kThumb.width() + 10;
        }
        painter.setPen(ui::colors::label());
        // The 36 points on the right hold the checkmark (14), its margin (12) and a gap of 10.
        // They are kept free on unmarked rows too, so all names end at the same limit.
        painter.drawText(QRectF(x, 0, width() - x - 36, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         platform::shownPart(text(), width() - x - 36, Qt::ElideNone));
        if (m_checked)
            symbols.paint(painter, QRectF(width() - 12 - 14, mid - 7, 14, 14), QStringLiteral("checkmark"),
                          ui::colors::accent());
    }

private:
    QImage m_thumbnail;
    bool m_checked;
    bool m_noRoom;
};

/// Puts the room's photo into its row once the shared image cache has it: read with the cache's guards on
/// its own pool the first time (a file that is not a picture, or claims a size no photo has, is refused
/// without being decoded), from memory at once after that.
void loadThumbnail(ImageCache& images, const RoomScene& room, PickerRow* row) {
    const auto path = platform::fileInFolder(platform::DataFolders::roomsFolder(), room.filename);
    // Without a usable path nothing is requested, and the row stays as a name alone.
    if (!path) return;
    images.thumbnail(*path, kThumbPixels, row, [row](const QImage& image) { row->setThumbnail(image); });
}

/// The banner's menu label: a house, the room's name and a small chevron.
class RoomMenuLabel : public QAbstractButton {
public:
    explicit RoomMenuLabel(QWidget* parent) : QAbstractButton(parent) { setCursor(Qt::ArrowCursor); }
    QSize sizeHint() const override {
        // Measured with the same font and the same shown text as paintEvent, not with the widget's
        // own font. The sum is house 12, gap 5, name, gap 5, chevron 8, so a name 60 wide gives
        // 90; a change here needs the same change in the drawing offsets.
        const QFontMetricsF fm(ui::textFont(ui::TextStyle::Caption, QFont::Medium));
        return QSize(int(std::ceil(12 + 5 + fm.horizontalAdvance(platform::lineShown(text())) + 5 + 8)),
                     int(std::ceil(fm.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        auto& symbols = ui::SymbolRegistry::instance();
        const qreal mid = height() / 2.0;
        symbols.paint(painter, QRectF(0, mid - 6, 12, 12), QStringLiteral("house.fill"), ui::colors::label());
        const QFont font = ui::textFont(ui::TextStyle::Caption, QFont::Medium);
        const QString shown = platform::lineShown(text());
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(shown);
        painter.setFont(font);
        painter.setPen(ui::colors::label());
        painter.drawText(QRectF(17, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        symbols.paint(painter, QRectF(17 + textWidth + 5, mid - 4, 8, 8), QStringLiteral("chevron.down"),
                      ui::colors::secondaryLabel());
    }
};

}  // namespace

// ---- picker -------------------------------------------------------------------------------------------

RoomPicker::RoomPicker(BuyState& state, QWidget* parent) : QWidget(parent) {
    setMinimumWidth(240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    // Read once while the rows are built; the picker does not follow the session afterwards.
    const std::optional<RoomScene>& shown = state.session().selectedRoom();
    auto* none = new PickerRow(QStringLiteral("No room"), !shown, true, this);
    layout->addWidget(none);
    connect(none, &QAbstractButton::clicked, this, [&state] {
        state.session().setSelectedRoom(std::nullopt);
        // Clearing the flag makes RoomButton::followPicker close the popover that holds this row,
        // so it comes after the choice has been stored.
        state.session().setShowRoomPicker(false);
    });
    // Created without a parent; the layout makes it a child of the picker.
    layout->addWidget(new ui::Divider);
    for (const RoomScene& room : calibratedRooms(state.catalogue().settings())) {
        auto* row = new PickerRow(room.name, shown && shown->id == room.id, false, this);
        layout->addWidget(row);
        loadThumbnail(state.images(), room, row);
        // The room is captured by value, because the loop's reference is gone by the time a row is
        // clicked.
        connect(row, &QAbstractButton::clicked, this, [&state, room] {
            state.session().setSelectedRoom(room);
            state.session().setShowRoomPicker(false);
        });
    }
}

// Rows come in the order they were created: 0 is the row for no room and the calibrated rooms
// follow. Any other button added to the picker would be counted as a row too.
QList<QAbstractButton*> RoomPicker::rows() const { return findChildren<QAbstractButton*>(); }

bool RoomPicker::showsPhoto(int row) const {
    const QList<QAbstractButton*> all = rows();
    // An index out of range gives null and so false. PickerRow has no Q_OBJECT macro, so the cast
    // must be dynamic_cast and not qobject_cast.
    const auto* shown = row >= 0 && row < all.size() ? dynamic_cast<const PickerRow*>(all[row]) : nullptr;
    return shown && shown->showsPhoto();
}

// ---- room button --------------------------------------------------------------------------------------

RoomButton::RoomButton(BuyState& state, QWidget* parent)
    : ui::CircleButton(QStringLiteral("house"), 13, parent), m_state(state) {
    connect(this, &QAbstractButton::clicked, this, [this] { roomButtonAction(m_state); });
    connect(&state.session(), &BuySession::selectedRoomChanged, this, &RoomButton::follow);
    connect(&state.session(), &BuySession::lastRoomIDChanged, this, &RoomButton::follow);
    followProductSettings(state.catalogue(), this, &RoomButton::follow);
    connect(&state.session(), &BuySession::showRoomPickerChanged, this, &RoomButton::followPicker);
    // Sets the first symbol, tooltip and visibility, since the signals above report only later
    // changes.
    follow();
}

RoomButton::~RoomButton() {
    if (m_picker) {
        // Disconnected before the delete, so that a closed signal sent while the popover goes away
        // cannot run the handler on a button that is being destroyed.
        disconnect(m_picker, nullptr, this, nullptr);
        delete m_picker.data();
    }
}

void RoomButton::follow() {
    // Three cases, tested in this order: a room is shown, none is shown but one is remembered, or
    // neither. The remembered room affects only the tooltip, which is why lastRoomIDChanged is
    // followed as well.
    const bool inRoom = m_state.session().selectedRoom().has_value();
    setSymbol(inRoom ? QStringLiteral("house.fill") : QStringLiteral("house"));
    setToolTip(inRoom ? QStringLiteral("Exit room view")
               : m_state.session().lastRoomID()
                   ? QStringLiteral("Back into the last room — change rooms from the room's name banner")
                   : QStringLiteral("Room view — show product in a room at scale"));
    // Shown only by the preview that holds it: a button without a parent would become a window.
    if (calibratedRooms(m_state.catalogue().settings()).empty())
        hide();
    else if (parentWidget())
        show();
}

void RoomButton::followPicker() {
    // The flag and the popover are tied both ways: clearing the flag closes the popover here, and
    // a popover closed in any other way clears the flag through the connection below.
    if (!m_state.session().showRoomPicker()) {
        if (m_picker) m_picker->close();
        return;
    }
    // An open popover is kept rather than doubled, and a hidden button opens none, as the popover
    // is placed against the button.
    if (m_picker || !isVisible()) return;
    m_picker = new ui::Popover(this);
    // The popover is deleted on closing, so each opening builds a new RoomPicker with the rooms
    // and the checkmark of that moment.
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->setContent(new RoomPicker(m_state));
    // However the picker closes, the flag that showed it is cleared.
    connect(m_picker, &ui::Popover::closed, this, [this] { m_state.session().setShowRoomPicker(false); });
    // Shown only after the closed signal is connected, so no closing can be missed.
    m_picker->showFor(this, Qt::RightEdge);
}

// ---- banner -------------------------------------------------------------------------------------------

RoomBanner::RoomBanner(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 7, 12, 7);
    layout->setSpacing(8);
    m_menuButton = new RoomMenuLabel(this);
    m_menu = new QMenu(this);
    connect(m_menuButton, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height() + 4))); });
    auto* exit = new ui::Button(QString(), ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    exit->setSymbol(QStringLiteral("xmark.circle.fill"));
    exit->setTint(ui::colors::secondaryLabel());
    exit->setToolTip(QStringLiteral("Exit room view"));
    m_exit = exit;
    connect(m_exit, &QAbstractButton::clicked, this, [this] { exitRoom(m_state); });
    layout->addWidget(m_menuButton);
    layout->addWidget(m_exit);
    connect(&state.session(), &BuySession::selectedRoomChanged, this, &RoomBanner::follow);
    followProductSettings(state.catalogue(), this, &RoomBanner::follow);
    follow();
}

void RoomBanner::follow() {
    // The name shown comes from the session's copy of the room, while the menu is built from the
    // settings, so both sources are followed.
    const std::optional<RoomScene>& shown = m_state.session().selectedRoom();
    m_menuButton->setText(shown ? shown->name : QString());
    m_menuButton->updateGeometry();
    // Clearing deletes the menu's own actions together with their connections, so repeated calls
    // leave no old entries behind.
    m_menu->clear();
    for (const RoomScene& room : calibratedRooms(m_state.catalogue().settings())) {
        QAction* action = m_menu->addAction(room.name, this, [this, room] { selectRoom(m_state, room); });
        action->setCheckable(true);
        // Compared by id, so two rooms with the same name are not both marked.
        action->setChecked(shown && shown->id == room.id);
    }
    // As with the room button, a banner without a parent is never shown from here, since it would
    // open as a window.
    if (!shown)
        hide();
    else if (parentWidget())
        show();
    // The banner's width depends on the room's name, so it is fitted again after each change of
    // text.
    adjustSize();
}

void RoomBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintCapsule(painter, QRectF(rect()), QColor(250, 250, 250, 215),
                     ui::colors::withOpacity(ui::colors::label(), 0.08));
}

}  // namespace corvane::buy
