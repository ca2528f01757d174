#include "ui/WidgetFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace corvane::ui {
namespace {

/// A file dialog whose Open button also takes folders, for panels that choose files and folders at
/// once (the standard dialog would step into a selected folder instead).
class FilesAndFoldersDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QStringList chosen;

    void accept() override {
        chosen.clear();
        for (const QString& path : selectedFiles())
            if (QFileInfo::exists(path)) chosen.append(QFileInfo(path).absoluteFilePath());
        if (!chosen.isEmpty()) QDialog::accept();
    }
};

}  // namespace

QStringList WidgetFileChooser::nameFilters(const QStringList& extensions) {
    if (extensions.isEmpty()) return {};
    // Each letter in either case ("*.[pP][sS][aA]"), so that "Album.Psa" is offered too: some dialogs match
    // the patterns case by case. The dialog hides the patterns behind the filter's name.
    QStringList patterns;
    for (const QString& ext : extensions) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : ext) {
            if (c.toLower() == c.toUpper())
                pattern += c;
            else
                pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        }
        patterns << pattern;
    }
    return {QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

QStringList WidgetFileChooser::runOpenPanel(const platform::OpenRequest& request) {
    FilesAndFoldersDialog dialog(QApplication::activeWindow(), request.message, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.chooseFiles && request.chooseFolders) {
        // Only the widget-based dialog lets one panel take both.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else if (request.chooseFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (request.chooseFiles) dialog.setNameFilters(nameFilters(request.extensions));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.acceptText.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.acceptText);
    if (dialog.exec() != QDialog::Accepted) return {};
    QStringList paths = (request.chooseFiles && request.chooseFolders) ? dialog.chosen : dialog.selectedFiles();
    if (!request.multiple && paths.size() > 1) paths = paths.mid(0, 1);
    return paths;
}

std::optional<QString> WidgetFileChooser::runSavePanel(const platform::SaveRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.message, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(request.extensions));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The dialog adds the suffix before it asks about overwriting, so the question names the real file.
    if (!request.extensions.isEmpty()) dialog.setDefaultSuffix(request.extensions.first());
    if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return platform::withAllowedExtension(dialog.selectedFiles().constFirst(), request.extensions);
}

void WidgetFileChooser::install() {
    static WidgetFileChooser chooser;
    platform::FileChooser::setInstance(&chooser);
}

}  // namespace corvane::ui
