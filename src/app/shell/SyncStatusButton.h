#pragma once
// The sidebar footer's settings-sync button: a symbol that shows the sync client's status (turning while
// a sync runs), a help text that explains it, and a click that starts a full sync. Observes the store's
// one SettingsSync; holds no state besides its turning. Main thread; owned by the sidebar.

#include "services/sync/SettingsSync.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <cstddef>

class QVariantAnimation;

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

/// What the button shows for a status: the symbol, its colour, whether it turns, and the help text.
struct SyncButtonLook {
    QString symbol;
    QColor color;
    bool turning = false;
    QString help;
};
/// The look for `status` while `waiting` mouldings and rooms wait for their pictures: a sync that ended (or none
/// yet) says so in its help text, in the sync section's words. While the latest changes here are not saved
/// (`unsavedHere`), a sync that ended or none yet says that instead: what is not saved is not sent either.
SyncButtonLook syncButtonLook(const services::sync::SyncStatus& status, std::size_t waiting = 0,
                              bool unsavedHere = false);

class SyncStatusButton : public QAbstractButton {
    Q_OBJECT
public:
    /// `sync` may be null (no client): the idle look, and a click does nothing. `store`, when given, is the store
    /// whose settings the client syncs: while its last write of them failed, the button says they are not saved.
    explicit SyncStatusButton(services::sync::SettingsSync* sync, QWidget* parent = nullptr,
                              store::FolioDocument* store = nullptr);
    QSize sizeHint() const override { return QSize(25, 26); }
    const SyncButtonLook& look() const { return m_look; }
    /// How far the symbol is turned now, in degrees: 0 at rest, one turn a second while syncing.
    qreal angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<services::sync::SettingsSync> m_sync;
    QPointer<store::FolioDocument> m_store;
    SyncButtonLook m_look;
    QVariantAnimation* m_turn = nullptr;
    qreal m_angle = 0;
};

}  // namespace corvane::app
