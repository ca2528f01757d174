/*
 * Lists the studio's room photos and lets the user import, rename, calibrate and delete them.
 * RoomsSection gives its ListSection base the record ids and a row for an id; a row keeps the id,
 * not the room, and looks the record up in the catalogue whenever it shows, edits or calibrates
 * it. An import runs from the file chooser through the screening to the catalogue, and its two
 * kinds of trouble are reported apart: photos screened out in a label, failed copies in one alert.
 * The count follows the catalogue's change signal.
 */
#include "settings/rooms/RoomsSection.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/catalogue/ImageScreening.h"
#include "settings/kit/PageSheets.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "settings/rooms/RoomCalibrationSheet.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// Names the settings list that findRecord, editRecord and recordIds work on in this code.
constexpr RecordList<RoomScene> kRooms = &AppSettings::roomScenes;
// Both sizes are in logical pixels; the thumbnail's bitmap has twice as many each way, 108 x 72.
constexpr int kThumbWidth = 54;
constexpr int kThumbHeight = 36;

/// `image` filling a thumbnail frame (cropped to it), clipped to corners of radius 4, at pixel ratio 2.
QPixmap roomThumbnail(const QImage& image) {
    const QSize pixels(2 * kThumbWidth, 2 * kThumbHeight);
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter works in bitmap pixels, so a radius of 8 here appears as 4 at pixel ratio 2.
    painter.setClipPath(ui::continuousRoundedRect(QRectF(QPointF(), QSizeF(pixels)), 8));
    // Expanding scales until the frame is covered, and the overhang is split evenly between both
    // sides. A 108 x 81 image keeps its size in the 108 x 72 frame and is drawn at y = -4.5,
    // losing 4.5 pixel rows at the top and at the bottom.
    const QSizeF filled = QSizeF(image.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(
        QRectF(QPointF((pixels.width() - filled.width()) / 2, (pixels.height() - filled.height()) / 2), filled), image);
    // The painter has to let go of the image before it is converted.
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(out);
    // Without the ratio the pixmap would count as 108 x 72 logical pixels and overflow the 54 x 36
    // label.
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

}  // namespace

QString roomCountText(std::size_t count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" room") : QStringLiteral(" rooms"));
}

QString roomScaleText(const RoomScene& room) {
    if (!room.pixelsPerInch) return QStringLiteral("Not calibrated");
    return QStringLiteral("Scale: ") + platform::format::f1(*room.pixelsPerInch) + QStringLiteral(" px/in");
}

// Without a page there are no sheets; the section still works, but its rows disable "Calibrate…".
QWidget* roomsSection(SettingsPageContext& context) {
    PageSheets* sheets = context.page ? &context.page->pageObject<PageSheets>() : nullptr;
    return new RoomsSection(context.catalogue, context.files, context.prompter, sheets);
}

// The catalogue is held by reference and must outlive the row. `sheets` may be null. The labels
// and fields for stored values stay empty here; showStored fills them.
RoomRow::RoomRow(store::StudioCatalogue& catalogue, PageSheets* sheets, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_thumb = new QLabel;
    m_thumb->setFixedSize(kThumbWidth, kThumbHeight);
    m_thumb->hide();
    // The typed name is written to the record with this id in the catalogue; the row keeps no copy
    // of the room that could fall out of step.
    m_name = textField(QStringLiteral("Room name"), [this](const QString& name) {
        editRecord<RoomScene>(m_catalogue, kRooms, m_id, [&](RoomScene& r) { r.name = name; });
    });
    m_name->setMaximumWidth(220);
    m_scale = new QLabel;
    m_scale->setFont(ui::textFont(ui::TextStyle::Caption2));
    m_calibrate = new ui::Button(QStringLiteral("Calibrate…"));
    m_calibrate->setEnabled(sheets != nullptr);
    connect(m_calibrate, &QAbstractButton::clicked, this, [this, sheets] {
        // The room as stored now, a name just typed included.
        if (const RoomScene* room = findRecord(m_catalogue.settings(), kRooms, m_id); room && sheets)
            sheets->calibrate(*room, [](const RoomScene& scene, auto onSave, auto onCancel) {
                // The new sheet gets no parent here; it is handed to the code that asked for it,
                // together with the callbacks that code supplied.
                return new RoomCalibrationSheet(scene, std::move(onSave), std::move(onCancel));
            });
    });
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_catalogue.removeRoomScene(m_id); });

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(m_name);
    text->addWidget(m_scale);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_thumb);
    row->addLayout(text, 1);
    row->addStretch(1);
    row->addWidget(m_calibrate);
    row->addWidget(m_delete);

    // The thumbnail comes from the shared image cache, read with its guards on its own pool; a photo that
    // does not read leaves the row without one.
    if (const RoomScene* room = findRecord(catalogue.settings(), kRooms, id))
        if (const auto path = platform::fileInFolder(platform::DataFolders::roomsFolder(), room->filename))
            ImageCache::shared().thumbnail(*path, 2 * kThumbWidth, this, [this](const QImage& image) {
                if (image.isNull()) return;
                m_thumb->setPixmap(roomThumbnail(image));
                m_thumb->show();
            });
}

void RoomRow::showStored() {
    const RoomScene* room = findRecord(m_catalogue.settings(), kRooms, m_id);
    // A room deleted while its row still exists is not found; the row then keeps what it last
    // showed.
    if (!room) return;
    showText(m_name, room->name);
    m_scale->setText(roomScaleText(*room));
    QPalette palette = m_scale->palette();
    // Orange marks a room without a scale, so those still to be calibrated stand out in the list.
    palette.setColor(QPalette::WindowText, room->pixelsPerInch ? ui::colors::secondaryLabel() : ui::colors::orange());
    m_scale->setPalette(palette);
}

RoomsSection::RoomsSection(store::StudioCatalogue& catalogue, platform::FileChooser& files,
                           platform::Prompter& prompter, PageSheets* sheets, QWidget* parent)
    : ListSection(catalogue, store::displaySettings,
                  {QStringLiteral("Import room photos to visualise products at scale in the Buy designer. After "
                                  "importing, use Calibrate to draw a reference line and set the scale."),
                   {},
                   QStringLiteral("Import…"),
                   {}},
                  parent),
      m_files(files),
      m_prompter(prompter),
      m_sheets(sheets) {
    // The import button sits at the head of the section, beside the count, rather than under the rows.
    auto* header = new QHBoxLayout;
    m_count = new QLabel;
    header->addWidget(m_count);
    header->addStretch(1);
    // The cast is unchecked: it relies on the base class having installed a vertical box layout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The button leaves its old layout before it joins the header, as a widget may sit in only one
    // layout at a time. The header then goes in at index 0 and the skipped text at index 1, ahead
    // of what the base put there.
    column->removeWidget(addButton());
    addButton()->setText(QStringLiteral("Import…"));
    addButton()->setSymbol({});
    header->addWidget(addButton());
    column->insertLayout(0, header);
    m_skipped = helpText({});
    m_skipped->hide();
    column->insertWidget(1, m_skipped);
    const auto showCount = [this] { m_count->setText(roomCountText(m_catalogue.settings().roomScenes.size())); };
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, showCount);
    showCount();
    // Filling the list calls for ids() and makeRow(), and during the base constructor those
    // virtual calls would not reach this class. makeRow also passes on m_sheets, which is set only
    // after the base is built.
    showList();
}

std::vector<QUuid> RoomsSection::ids() const { return recordIds(m_catalogue.settings(), kRooms); }

ListRow* RoomsSection::makeRow(const QUuid& id) { return new RoomRow(m_catalogue, m_sheets, id); }

void RoomsSection::add() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose room photos for in-situ product visualisation");
    request.multiple = true;
    request.extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic")};
    request.kind = platform::FileKind::rooms;
    const QStringList chosen = m_files.chooseToOpen(request);
    // A cancelled panel returns before any report is touched, so the skipped text of the previous
    // import stays.
    if (chosen.isEmpty()) return;
    // A photo that is not a whole picture (a bomb, cut short, empty, a pipe, a folder) is never copied in.
    const RoomPhotoScreening screening = screenRoomPhotos(chosen);
    // A failed copy is noted and the loop goes on: if the second of three photos fails, the first
    // and third are still imported and the alert names one.
    std::vector<RoomImportFailure> failures;
    for (const QString& path : screening.accepted)
        if (auto imported = m_catalogue.importRoomScenes(path); !imported)
            failures.push_back({QFileInfo(path).fileName(), imported.error()});
    // Set after each import, even when nothing was skipped, so that old reasons vanish, and before
    // the alert is raised.
    m_skipped->setText(roomSkipText(screening.skipped));
    m_skipped->setVisible(!screening.skipped.empty());
    if (!failures.empty()) {
        const platform::Prompt alert = roomImportAlert(failures);
        m_prompter.inform(alert.message, alert.informativeText, alert.style);
    }
}

// Expects at least one failure, which add() checks first. A single failure puts the file name in
// the headline; several put their number there and leave the names to the lines below.
platform::Prompt roomImportAlert(const std::vector<RoomImportFailure>& failures) {
    platform::Prompt alert;
    alert.message = failures.size() == 1
                        ? platform::isolated(failures.front().fileName) + QStringLiteral(" could not be imported")
                        : QStringLiteral("%1 room photos could not be imported").arg(failures.size());
    QStringList lines;
    // The reason is the part after the last ": ", so "Cannot copy a.jpg: Permission denied"
    // becomes "Permission denied". A text without that separator is kept whole.
    for (const RoomImportFailure& failure : failures) {
        // The copy's own words name a hidden temporary file in the rooms folder; the system's reason ends them.
        const QString reason = failure.reason.section(QStringLiteral(": "), -1);
        lines << platform::isolated(failure.fileName) + QStringLiteral(" could not be copied into the rooms folder: ") +
                     reason;
    }
    alert.informativeText = lines.join(u'\n');
    alert.style = platform::PromptStyle::Warning;
    return alert;
}

}  // namespace corvane::settings
