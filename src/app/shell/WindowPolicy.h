#pragma once
// The single-main-window rule: whenever a window becomes active and two or more main windows exist, the
// oldest (lowest window number) stays, is raised and activated, and the others close. Customer-display
// windows, dialogs and sheets are not main windows and never close by this rule; nothing happens while a
// modal panel or alert is up. An application-wide event filter owned by the application; main thread.

#include <QList>
#include <QObject>

namespace corvane::app {

class MainWindow;

class WindowPolicy : public QObject {
    Q_OBJECT
public:
    explicit WindowPolicy(QObject* parent = nullptr);

    /// The main windows now open, in the application's window order.
    static QList<MainWindow*> mainContentWindows();
    /// Applies the rule once, now.
    static void enforceSingleMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_queued = false;
};

}  // namespace corvane::app
