#pragma once
// The file chooser of the running application: open and save panels as modal file dialogs over the
// active window. `install()` makes it the process-wide chooser. Main thread.

#include "platform/FileChooser.h"

namespace corvane::ui {

class WidgetFileChooser : public platform::FileChooser {
public:
    /// Installs one application-lifetime widget file chooser as the process-wide chooser.
    static void install();

    /// The dialog's name filters for `extensions` in any letter case ("Files (*.[jJ][pP][gG])"); empty for
    /// any file.
    static QStringList nameFilters(const QStringList& extensions);

protected:
    QStringList runOpenPanel(const platform::OpenRequest& request) override;
    std::optional<QString> runSavePanel(const platform::SaveRequest& request) override;
};

}  // namespace corvane::ui
