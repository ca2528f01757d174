#pragma once
// The body of the "Export slideshow video" card: the explanation, the welcome slides to include, the quality,
// "Reveal in Files when done", and the export button that becomes a progress bar with Cancel while the
// screen's exporter works. Starts the export with the show as it stands when the file is chosen; reports a
// failure through the screen's alert and reveals the finished film. Widget on the main thread, owned by the
// Make screen, which also owns the exporter and the welcome selection it is given.

#include "make/VideoExportTab.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
class SegmentedControl;
}  // namespace corvane::ui

namespace corvane::make {

class CheckRow;
class ExportButton;
class SlideshowExporter;

class VideoExportPanel : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString& message)> report;  ///< shows the screen's "Make" alert
        std::function<void(const QString& path)> reveal;     ///< shows a file in the file manager
        ExportEnvironment environment;                       ///< what the exports run with
    };

    VideoExportPanel(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                     store::StudioCatalogue& catalogue, SlideshowExporter& exporter, WelcomeSelection& selection,
                     Hooks hooks, QWidget* parent = nullptr);

    /// "Export video…": asks where to save, then starts the export. Main thread.
    void exportSlideshowVideo();
    /// Cancel: asks the exporter to stop.
    void cancelVideoExport();

    ExportButton* exportButton() const { return m_exportButton; }
    ui::Button* toggleAllButton() const { return m_toggleAll; }
    const QList<CheckRow*>& slideRows() const { return m_slideRows; }
    ui::SegmentedControl* qualityPicker() const { return m_quality; }
    CheckRow* revealRow() const { return m_reveal; }
    QLabel* photoCountLabel() const { return m_photoCount; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* percentLabel() const { return m_percent; }
    bool showsProgress() const;

private:
    QWidget* buildWelcomeBlock();
    void rebuildSlides();
    void refreshSettings();
    void refreshPhotos();
    void refreshExport();
    void setSettingsField(const std::function<void(AppSettings&)>& change);

    const store::PhotoLibrary& m_photos;
    const store::OrderBook& m_orders;
    store::StudioCatalogue& m_catalogue;
    SlideshowExporter& m_exporter;
    WelcomeSelection& m_selection;
    Hooks m_hooks;

    QVBoxLayout* m_slidesBox = nullptr;
    QLabel* m_noSlides = nullptr;
    QWidget* m_slidesHeader = nullptr;
    ui::Button* m_toggleAll = nullptr;
    QList<CheckRow*> m_slideRows;
    ui::SegmentedControl* m_quality = nullptr;
    QLabel* m_photoCount = nullptr;
    CheckRow* m_reveal = nullptr;
    QStackedWidget* m_exportArea = nullptr;
    ExportButton* m_exportButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
};

/// A check box followed by its label widgets; a click anywhere on the row toggles it.
class CheckRow : public QWidget {
    Q_OBJECT
public:
    explicit CheckRow(QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const;
    /// The row's layout after the box (spacing 8).
    QHBoxLayout* content() const { return m_content; }

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAbstractButton* m_box = nullptr;
    QHBoxLayout* m_content = nullptr;
};

}  // namespace corvane::make
