#pragma once
// The maker's small suite of desktop applications that share one tray item: the fixed table in the order
// that decides which running member shows it, and that rule. A member is running while it owns its name on
// the session bus; it is installed when its desktop entry is found. Plain values; any thread.

#include <QSet>
#include <QString>

#include <vector>

namespace corvane::app {

struct SuiteApp {
    QString name;          ///< "Corvane Copy"
    QString id;            ///< its well-known name on the session bus, which it owns while it runs
    QString desktopEntry;  ///< its desktop entry's file name, which launches it
};

/// "Corvane Copy", "Corvane View", "Corvane Social", in that order.
const std::vector<SuiteApp>& suiteApps();
/// This application's row.
const SuiteApp& thisSuiteApp();

/// Whether the application `id` shows the tray item while the members `running` run: yes at its own row
/// unless a member listed before it runs; an id outside the table shows it only while no member runs.
bool isStatusItemOwner(const QString& id, const QSet<QString>& running);

}  // namespace corvane::app
