/*
 * Builds the export card and keeps it in step with the stores and the exporter. Edits leave
 * through setSettingsField or the shared WelcomeSelection; changes come back as signals that run
 * one of the refresh methods or rebuildSlides, which read the current state afresh instead of
 * taking values from the signal. The constructor therefore creates its widgets before it connects
 * and refreshes anything, since those methods use the widget pointers unchecked. An export runs
 * from exportSlideshowVideo through the file chooser to the exporter, and its result arrives in a
 * callback that first checks the panel still exists.
 */
#include "make/VideoExportPanel.h"

#include "make/MakeControls.h"
#include "make/export/SlideshowExporter.h"
#include "platform/FileChooser.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>

namespace corvane::make {

namespace {

// QProgressBar counts in whole numbers, so a progress of 0 to 1 is scaled by this: 0.875 becomes
// step 875, and one step is a tenth of a percent.
constexpr int kProgressSteps = 1000;

/// The 32 × 20 picture of a welcome slide: its image, filling the box, or a symbol on a coral wash.
class SlideThumbnail : public QWidget {
public:
    // The picture is read once, here, and not on each paint. rebuildSlides makes new thumbnails,
    // so a rebuild reads the image files again.
    explicit SlideThumbnail(const WelcomeSlide& slide, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(32, 20);
        if (slide.kind == WelcomeSlide::Kind::image)
            if (const auto file = slide.imagePath()) {
                QImageReader reader(*file);
                // QImageReader ignores the orientation stored in the file unless told otherwise;
                // without this a photo taken upright could show on its side.
                reader.setAutoTransform(true);
                // A failed read gives a null image, which paintEvent takes as the sign to draw the
                // symbol.
                m_picture = reader.read();
            }
        // Set for image slides too, so that one whose file is missing or unreadable still has
        // something to show.
        m_symbol = slide.kind == WelcomeSlide::Kind::customerName ? QStringLiteral("person.text.rectangle")
                                                                  : QStringLiteral("camera.badge.ellipsis");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF box = rect();
        const QPainterPath clip = ui::continuousRoundedRect(box, 3);
        if (!m_picture.isNull()) {
            // The clip rounds the corners and also cuts off what the enlarged picture leaves
            // outside the box.
            painter.setClipPath(clip);
            // Scales until both sides cover the box, then centres the result. A 300 × 300 picture
            // becomes 32 × 32 in the 32 × 20 box, so it starts at y = -6 and loses 6 at the top
            // and 6 at the bottom.
            const QSizeF filled = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                              m_picture);
            return;
        }
        painter.fillPath(clip, ui::colors::withOpacity(coral(), 0.1));
        const qreal side = ui::textSize(ui::TextStyle::Caption);
        ui::SymbolRegistry::instance().paint(
            painter, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_symbol, coral());
    }

private:
    // Null for slides that are not images and for images that could not be read.
    QImage m_picture;
    QString m_symbol;
};

QLabel* textLabel(const QString& text, ui::TextStyle style, const QColor& color) {
    return ui::makeLabel(text, ui::textFont(style), color);
}

}  // namespace

// The box's own toggled signal is passed on as the row's, so listeners hear of a click on the box
// and of one beside it in the same way. Callers fill the rest of the row through content().
CheckRow::CheckRow(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_box = new ui::CheckBox(coral(), this);
    m_box->setCheckable(true);
    row->addWidget(m_box);
    m_content = new QHBoxLayout;
    m_content->setSpacing(8);
    row->addLayout(m_content, 1);
    connect(m_box, &QAbstractButton::toggled, this, &CheckRow::toggled);
}

void CheckRow::setChecked(bool checked) {
    // Keeps a change made by code from being announced as a click. Without it, refreshSettings
    // would set the reveal row and its handler would write the setting straight back to the
    // catalogue.
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(checked);
}

bool CheckRow::isChecked() const { return m_box->isChecked(); }

void CheckRow::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the row leaves the tick as it was. This calls toggle() on the box and not
    // the row's setChecked(), which blocks the signal that the handlers need in order to store the
    // choice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_box->toggle();
}

// The two stores, the catalogue, the exporter and the selection are kept as references, so they
// must outlive the panel. The hooks are moved in and belong to it.
VideoExportPanel::VideoExportPanel(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                                   store::StudioCatalogue& catalogue, SlideshowExporter& exporter,
                                   WelcomeSelection& selection, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      m_photos(photos),
      m_orders(orders),
      m_catalogue(catalogue),
      m_exporter(exporter),
      m_selection(selection),
      m_hooks(std::move(hooks)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* explanation =
        textLabel(QStringLiteral("Save the Show as an MP4 — welcome slides, crossfades and music, exactly "
                                 "as it plays. Great for sending or sharing the client's gallery."),
                  ui::TextStyle::Callout, ui::colors::secondaryLabel());
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    // Creates the note, the header and the layout that rebuildSlides works on, so it has to come
    // before the first refreshSettings below.
    column->addWidget(buildWelcomeBlock());

    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(12);
    // The order of the titles fixes the meaning of the index: 0 is HD and 1 is UHD. The handler
    // below and refreshSettings both rely on it.
    m_quality = new ui::SegmentedControl({qualityTitle(SlideshowQuality::hd), qualityTitle(SlideshowQuality::uhd)});
    m_quality->setAccessibleName(QStringLiteral("Quality"));
    m_quality->setFixedWidth(220);
    connect(m_quality, &ui::SegmentedControl::activated, this, [this](int index) {
        setSettingsField([index](AppSettings& s) {
            s.videoExportQuality = index == 1 ? SlideshowQuality::uhd : SlideshowQuality::hd;
        });
    });
    qualityRow->addWidget(m_quality);
    qualityRow->addStretch(1);
    m_photoCount = textLabel({}, ui::TextStyle::Caption, ui::colors::tertiaryLabel());
    qualityRow->addWidget(m_photoCount);
    column->addLayout(qualityRow);

    m_reveal = new CheckRow;
    m_reveal->content()->addWidget(
        textLabel(QStringLiteral("Reveal in Files when done"), ui::TextStyle::Body, ui::colors::label()));
    m_reveal->content()->addStretch(1);
    connect(m_reveal, &CheckRow::toggled, this,
            [this](bool on) { setSettingsField([on](AppSettings& s) { s.makeRevealInFinder = on; }); });
    column->addWidget(m_reveal);

    // The pages are chosen by number: the button is added first as page 0, the progress view
    // second as page 1. refreshExport and showsProgress depend on that order.
    m_exportArea = new QStackedWidget;
    auto* ready = new QWidget;
    auto* readyRow = new QHBoxLayout(ready);
    readyRow->setContentsMargins(0, 0, 0, 0);
    m_exportButton = new ExportButton;
    connect(m_exportButton, &QAbstractButton::clicked, this, &VideoExportPanel::exportSlideshowVideo);
    readyRow->addWidget(m_exportButton);
    readyRow->addStretch(1);
    m_exportArea->addWidget(ready);

    auto* running = new QWidget;
    auto* runningColumn = new QVBoxLayout(running);
    runningColumn->setContentsMargins(0, 0, 0, 0);
    runningColumn->setSpacing(6);
    m_progressBar = new QProgressBar;
    m_progressBar->setRange(0, kProgressSteps);
    m_progressBar->setTextVisible(false);
    runningColumn->addWidget(m_progressBar);
    auto* statusRow = new QHBoxLayout;
    m_status = textLabel({}, ui::TextStyle::Caption, ui::colors::secondaryLabel());
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    // A fixed, right-aligned width keeps the row still while the digits change.
    m_percent = textLabel({}, ui::TextStyle::Caption, ui::colors::secondaryLabel());
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // percentText limits its result to 0 to 100, so "100%" is the longest text this label has to
    // hold.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2);
    statusRow->addWidget(m_percent);
    auto* cancel = new ui::Button(QStringLiteral("Cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &VideoExportPanel::cancelVideoExport);
    statusRow->addWidget(cancel);
    runningColumn->addLayout(statusRow);
    m_exportArea->addWidget(running);
    column->addWidget(m_exportArea);

    // The video quality and welcome slides (slideshow settings) and whether the finished file is revealed.
    for (auto signal :
         {&store::StudioCatalogue::slideshowSettingsChanged, &store::StudioCatalogue::makeSettingsChanged})
        connect(&m_catalogue, signal, this, &VideoExportPanel::refreshSettings);
    connect(&m_photos, &store::PhotoLibrary::itemsChanged, this, &VideoExportPanel::refreshPhotos);
    // The rows show the customer's name beside a customer-name slide, so a change of order or name
    // has to rebuild them even though the slides are the same.
    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged,
                        &store::OrderBook::customerNicknameChanged})
        connect(&m_orders, signal, this, &VideoExportPanel::rebuildSlides);
    // Three signals share one refresh, which sets the page, bar, status and percentage together
    // whichever of them changed.
    connect(&m_exporter, &SlideshowExporter::isExportingChanged, this, &VideoExportPanel::refreshExport);
    connect(&m_exporter, &SlideshowExporter::progressChanged, this, &VideoExportPanel::refreshExport);
    connect(&m_exporter, &SlideshowExporter::statusTextChanged, this, &VideoExportPanel::refreshExport);
    // The signals report later changes only, so the first values are fetched here. refreshExport
    // also brings up the progress view at once if the exporter is already busy when the panel is
    // made.
    refreshSettings();
    refreshPhotos();
    refreshExport();
}

// Makes both the "no slides" note and the header; rebuildSlides then shows one and hides the
// other. Slide rows are appended below them in the same layout.
QWidget* VideoExportPanel::buildWelcomeBlock() {
    auto* block = new QWidget;
    m_slidesBox = new QVBoxLayout(block);
    m_slidesBox->setContentsMargins(0, 0, 0, 0);
    m_slidesBox->setSpacing(5);
    m_noSlides =
        textLabel(QStringLiteral("No welcome slides set up — add them in Settings → Display to include an intro."),
                  ui::TextStyle::Caption2, ui::colors::tertiaryLabel());
    m_noSlides->setWordWrap(true);
    m_slidesBox->addWidget(m_noSlides);
    m_slidesHeader = new QWidget;
    auto* header = new QHBoxLayout(m_slidesHeader);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(
        textLabel(QStringLiteral("Welcome slides to include"), ui::TextStyle::Caption, ui::colors::secondaryLabel()));
    header->addStretch(1);
    m_toggleAll = new ui::Button(QString(), ui::ButtonStyle::Borderless, ui::ControlSize::Small);
    m_toggleAll->setTint(coral());
    connect(m_toggleAll, &QAbstractButton::clicked, this, [this] {
        // WelcomeSelection is a plain object without signals, so the rows have to be rebuilt by
        // hand after it changes.
        m_selection.toggleAll(m_catalogue.settings().welcomeSlides);
        rebuildSlides();
    });
    header->addWidget(m_toggleAll);
    m_slidesBox->addWidget(m_slidesHeader);
    return block;
}

// Replaces the rows with new ones from the current settings. The ticks survive because they live
// in m_selection under the slide's id and not in the rows.
void VideoExportPanel::rebuildSlides() {
    // Deleting a widget also takes it out of its layout, so the note and header keep their places.
    // The list is cleared next because it would otherwise hold dangling pointers.
    qDeleteAll(m_slideRows);
    m_slideRows.clear();
    const std::vector<WelcomeSlide>& slides = m_catalogue.settings().welcomeSlides;
    m_noSlides->setVisible(slides.empty());
    m_slidesHeader->setVisible(!slides.empty());
    m_toggleAll->setText(m_selection.toggleTitle());
    const QString customer = m_orders.customerDisplayName();
    for (const WelcomeSlide& slide : slides) {
        auto* row = new CheckRow;
        row->setChecked(m_selection.isIncluded(slide.id));
        row->content()->addWidget(new SlideThumbnail(slide));
        row->content()->addWidget(textLabel(slide.displayTitle(), ui::TextStyle::Body, ui::colors::label()));
        if (const QString suffix = slideCustomerSuffix(slide, customer); !suffix.isEmpty())
            row->content()->addWidget(textLabel(suffix, ui::TextStyle::Body, ui::colors::secondaryLabel()));
        row->content()->addStretch(1);
        row->content()->addWidget(
            textLabel(slideDurationText(slide.duration), ui::TextStyle::Caption2, ui::colors::tertiaryLabel()));
        // Only the header button's title is updated here: a rebuild would delete this row while
        // its own signal is still being delivered. The id is captured by value because the loop's
        // reference to the slide does not outlast this method.
        connect(row, &CheckRow::toggled, this, [this, id = slide.id](bool on) {
            m_selection.setIncluded(id, on);
            m_toggleAll->setText(m_selection.toggleTitle());
        });
        m_slidesBox->addWidget(row);
        m_slideRows << row;
    }
}

// Runs for either settings signal and reloads everything that depends on the settings, whichever
// field changed.
void VideoExportPanel::refreshSettings() {
    const AppSettings& settings = m_catalogue.settings();
    m_quality->setCurrentIndex(settings.videoExportQuality == SlideshowQuality::uhd ? 1 : 0);
    m_reveal->setChecked(settings.makeRevealInFinder);
    rebuildSlides();
}

void VideoExportPanel::refreshPhotos() {
    const std::size_t count = m_photos.items().size();
    m_photoCount->setText(photoCountText(count));
    m_exportButton->setEnabled(count > 0);
}

void VideoExportPanel::refreshExport() {
    m_exportArea->setCurrentIndex(m_exporter.isExporting() ? 1 : 0);
    // Limited before scaling because QProgressBar ignores a value outside its range and would stay
    // at its former position.
    m_progressBar->setValue(int(std::clamp(m_exporter.progress(), 0.0, 1.0) * kProgressSteps));
    m_status->setText(m_exporter.statusText());
    m_percent->setText(percentText(m_exporter.progress()));
}

// Answers from the page on display, so it follows the last refreshExport and not the exporter
// directly.
bool VideoExportPanel::showsProgress() const { return m_exportArea->currentIndex() == 1; }

// Changes a copy of the whole settings and hands it back, so the fields that the callback leaves
// alone keep their current values. The controls are not touched here; they follow when the
// catalogue signals a change.
void VideoExportPanel::setSettingsField(const std::function<void(AppSettings&)>& change) {
    AppSettings settings = m_catalogue.settings();
    change(settings);
    m_catalogue.setSettings(std::move(settings));
}

void VideoExportPanel::exportSlideshowVideo() {
    // The button is disabled without photos and hidden during an export, but this method is public
    // and can be called without it, so both conditions are tested again.
    if (m_photos.items().empty() || m_exporter.isExporting()) return;
    platform::SaveRequest panel;
    panel.message = QStringLiteral("Save the slideshow video");
    panel.suggestedName = defaultVideoFileName(m_orders);
    panel.extensions = {QStringLiteral("mp4")};
    panel.kind = platform::FileKind::exports;
    const std::optional<QString> path = platform::FileChooser::instance().chooseToSave(panel);
    // No path means that no destination was chosen; nothing has been started yet, so there is
    // nothing to undo.
    if (!path) return;
    m_exporter.exportShow(
        videoExportRequest(m_photos, m_orders, m_catalogue, m_selection, *path),
        [panel = QPointer<VideoExportPanel>(this), path = *path](ExportResult result) {
            // The film may be finished after the panel is gone. The QPointer is null by then, and
            // the result is dropped without a reveal or an alert.
            if (!panel) return;
            if (result) {
                // Read now: the choice may have changed while the film was made.
                if (panel->m_catalogue.settings().makeRevealInFinder && panel->m_hooks.reveal)
                    panel->m_hooks.reveal(path);
            } else if (const auto message = exportFailureMessage(result.error()); message && panel->m_hooks.report) {
                // Not reached for a cancelled export, for which exportFailureMessage gives no
                // text.
                panel->m_hooks.report(*message);
            }
        },
        m_hooks.environment);
}

// Leaves the progress view up; the button returns when the exporter signals a change and
// refreshExport finds it no longer exporting.
void VideoExportPanel::cancelVideoExport() { m_exporter.cancel(); }

}  // namespace corvane::make
