#pragma once
// Puts any content full screen on a customer screen and takes it down again: the Buy screen's product, a
// cart line, the calibration bar. One controller per screen that presents; it owns at most one window,
// whose content can be replaced while it shows. Escape dismisses the presentation from whichever window of
// the application has the focus (the presentation itself never takes it). It goes by itself when its screen
// is lost or fewer than two screens remain. Destroying the controller dismisses. Main thread.

#include "platform/KeyMonitor.h"
#include "platform/ScreenDirectory.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace corvane::display {

class CustomerWindow;
class ScreenLossGuard;

class PresentationController : public QObject {
    Q_OBJECT
public:
    explicit PresentationController(QObject* parent = nullptr);
    ~PresentationController() override;

    /// Shows `content` full screen on `screen`, or, while presenting, puts it in place of what shows (the
    /// old content is deleted) and moves the window to `screen`; from now on `screen` is the one watched.
    /// Refused, with any presentation dismissed and `content` deleted, when fewer than two screens are
    /// attached or `screen` is not one of them: a customer window on the photographer's only screen would
    /// cover the work. Returns whether the content is shown.
    bool present(std::unique_ptr<QWidget> content, const platform::ScreenEntry& screen);
    /// Takes the presentation down. Safe when nothing is presented (isPresentingChanged still fires).
    void dismiss();

    bool isPresenting() const { return m_presenting; }
    /// The presentation window while presenting, else null.
    CustomerWindow* window() const;

Q_SIGNALS:
    /// Emitted on every present and dismiss, also when the value stays the same.
    void isPresentingChanged(bool presenting);

private:
    void setPresenting(bool presenting);

    bool m_presenting = false;
    QPointer<CustomerWindow> m_window;
    std::unique_ptr<ScreenLossGuard> m_screenGuard;
    platform::KeyMonitor::Token m_keyMonitor;
};

}  // namespace corvane::display
