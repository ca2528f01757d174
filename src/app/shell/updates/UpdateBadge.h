#pragma once
// The sidebar's "Update available" badge: shown while the update feed names a newer version, dimmed while
// the updater cannot start a check, and a click starts the user's check. Main thread; owned by the sidebar.

#include <QAbstractButton>

namespace corvane::app {

class UpdateBadge : public QAbstractButton {
    Q_OBJECT
public:
    explicit UpdateBadge(QWidget* parent = nullptr);

    /// The newer version; none hides the badge.
    void setVersion(const std::optional<QString>& version);
    QString version() const { return m_version; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_version;
};

/// "A new version (v2.1) is available — click to update".
QString updateBadgeHelp(const std::optional<QString>& version);

}  // namespace corvane::app
