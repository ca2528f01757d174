#pragma once
// The update notice laid over the whole main window while the release-policy check holds an update: a
// black backdrop and a centred card saying whether the update is available or required, with "Later",
// "Download update" (the release's https page, in the browser) and "Quit" as the notice says. It fades in
// and out over 0.2 s. A child of the content it covers, always sized to it; main thread.

#include "app/shell/updates/UpdateNotice.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace corvane::ui {
class Button;
class SymbolIcon;
}  // namespace corvane::ui

namespace corvane::app {

class UpdateOverlay : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> dismiss;
        std::function<void(const QUrl&)> download;
        std::function<void()> quit;
    };

    UpdateOverlay(Actions actions, QWidget* content);

    /// Shows the notice of `info` (fading in); none fades the overlay out and then hides it.
    void showUpdate(const std::optional<services::UpdateInfo>& info);
    const std::optional<services::UpdateInfo>& info() const { return m_info; }
    QWidget* card() const { return m_card; }
    ui::Button* laterButton() const { return m_later; }
    ui::Button* downloadButton() const { return m_download; }
    ui::Button* quitButton() const { return m_quit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fitToContent();
    void fadeTo(double opacity);

    Actions m_actions;
    std::optional<services::UpdateInfo> m_info;
    UpdateNotice m_notice;
    QWidget* m_card = nullptr;
    ui::SymbolIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_version = nullptr;
    ui::Button* m_later = nullptr;
    ui::Button* m_download = nullptr;
    ui::Button* m_quit = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QPropertyAnimation* m_fading = nullptr;
};

}  // namespace corvane::app
