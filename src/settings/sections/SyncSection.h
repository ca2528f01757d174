#pragma once
// The content of the "Settings sync" section: the sync client's status line, "Sync Now", and the two
// forced directions (each after a confirmation). Reads the client's status and calls its operations;
// holds no state of its own. Built by the page each time the section opens; main thread.

#include "services/sync/SettingsSync.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace corvane::ui {
class Button;
class ProgressSpinner;
class SymbolIcon;
}  // namespace corvane::ui

namespace corvane::settings {

struct SettingsPageContext;

/// The status line: its text, symbol (empty: the spinner instead) and colour.
struct SyncStatusLine {
    QString text;
    QString symbol;
    QColor color;
};
SyncStatusLine syncStatusLine(const services::sync::SyncStatus& status);

class SyncSection : public QWidget {
    Q_OBJECT
public:
    /// `sync` may be null (no client): the idle line, and the buttons do nothing.
    SyncSection(services::sync::SettingsSync* sync, SettingsPageContext& context, QWidget* parent = nullptr);

    QLabel* statusLabel() const { return m_status; }
    ui::Button* syncNowButton() const { return m_syncNow; }
    ui::Button* uploadButton() const { return m_upload; }
    ui::Button* downloadButton() const { return m_download; }

private:
    void showStatus();

    QPointer<services::sync::SettingsSync> m_sync;
    SettingsPageContext& m_context;
    ui::SymbolIcon* m_icon = nullptr;
    ui::ProgressSpinner* m_spinner = nullptr;
    QLabel* m_status = nullptr;
    ui::Button* m_syncNow = nullptr;
    ui::Button* m_upload = nullptr;
    ui::Button* m_download = nullptr;
};

/// The section's content on the page of `context`.
QWidget* syncSection(SettingsPageContext& context);

}  // namespace corvane::settings
