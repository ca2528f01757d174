#include "app/shell/SyncStatusButton.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/account/SyncWaiting.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvane::app {

using services::sync::SyncStatus;

SyncButtonLook syncButtonLook(const SyncStatus& status, std::size_t waiting, bool unsavedHere) {
    if (const std::optional<QString> unsaved = ui::syncStatusUnsaved(status, unsavedHere))
        return {QStringLiteral("exclamationmark.icloud"), ui::colors::orange(), false,
                *unsaved + QStringLiteral(" \u2014 click to sync now")};
    if (const std::optional<QString> withWaiting = ui::syncStatusWithWaiting(status, waiting))
        return {QStringLiteral("icloud.and.arrow.down"), ui::colors::orange(), false,
                *withWaiting + QStringLiteral(" \u2014 click to sync now")};
    switch (status.kind) {
        case SyncStatus::Kind::syncing:
            return {QStringLiteral("arrow.triangle.2.circlepath"), ui::colors::accent(), true,
                    QStringLiteral("Syncing\u2026")};
        case SyncStatus::Kind::synced:
            return {QStringLiteral("checkmark.icloud"), ui::colors::secondaryLabel(), false,
                    ui::syncEndedText(status) + QStringLiteral(" \u2014 click to sync now")};
        case SyncStatus::Kind::error:
            return {QStringLiteral("exclamationmark.icloud"), ui::colors::orange(), false,
                    QStringLiteral("Sync failed: ") + status.message + QStringLiteral(" \u2014 click to retry")};
        case SyncStatus::Kind::idle:
            break;
    }
    return {QStringLiteral("icloud"), ui::colors::secondaryLabel(), false, QStringLiteral("Sync now")};
}

SyncStatusButton::SyncStatusButton(services::sync::SettingsSync* sync, QWidget* parent, store::FolioDocument* store)
    : QAbstractButton(parent), m_sync(sync), m_store(store) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_sync) m_sync->syncNow();
    });
    if (m_sync) {
        connect(m_sync, &services::sync::SettingsSync::statusChanged, this, &SyncStatusButton::follow);
        connect(&m_sync->catalogue(), &store::StudioCatalogue::heldSyncItemsChanged, this, &SyncStatusButton::follow);
    }
    if (m_store) connect(m_store, &store::FolioDocument::workingFilesFailureChanged, this, &SyncStatusButton::follow);
    follow();
}

void SyncStatusButton::follow() {
    const bool unsaved = m_store && m_store->globalsWriteFailure().has_value();
    m_look = m_sync ? syncButtonLook(m_sync->status(), m_sync->catalogue().heldSyncItems().size(), unsaved)
                    : syncButtonLook(SyncStatus{});
    setToolTip(m_look.help);
    // Each sync turns from the rest position.
    if (m_look.turning && m_turn->state() != QAbstractAnimation::Running) m_turn->start();
    if (!m_look.turning) {
        m_turn->stop();
        m_angle = 0;
    }
    update();
}

void SyncStatusButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.translate(box.center());
    p.rotate(m_angle);
    p.translate(-box.center());
    QColor color = m_look.color;
    if (isDown()) color = ui::colors::withOpacity(color, 0.5);
    SymbolRegistry::instance().paint(p, box, m_look.symbol, color);
}

}  // namespace corvane::app
