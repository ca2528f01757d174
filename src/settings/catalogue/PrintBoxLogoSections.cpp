/*
 * Builds the logo and writing parts of a print box's detail as rows in a column the caller
 * supplies. A slider, checkbox or button changes the type through m_type or the catalogue;
 * pricingSettingsChanged then runs each section's showStored, which reads the type back into the
 * preview and controls. Signals are blocked while stored values are shown, which keeps that loop
 * from writing again. The logo section also keeps the decoded image, so the file is not read on
 * each change.
 */
#include "settings/catalogue/PrintBoxLogoSections.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "platform/Text.h"
#include "render/LogoImage.h"
#include "settings/catalogue/ImageScreening.h"
#include "settings/catalogue/TypeEditorRules.h"
#include "settings/kit/SectionForm.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::settings {

namespace {

// In points: the thumbnail label's minimum height, and half the pixel height its picture is scaled
// to.
constexpr int kLogoRowHeight = 34;
/// Slider positions: fine enough that a drag looks continuous.
constexpr int kSliderSteps = 1000;

/// The preview of `type` at `width`: its first size's proportions and first colour, no texture or shadow.
PrintBoxPreview lidOf(const PrintBoxType& type, double width) {
    // Logo, writing and their positions keep the struct's defaults here; each section sets what it
    // needs afterwards.
    PrintBoxPreview box;
    box.aspect = lidPreviewAspect(type.sizes);
    box.colour = lidPreviewColour(type.colours);
    box.width = width;
    box.drawShadows = false;
    return box;
}

}  // namespace

// ---- preview and sliders -------------------------------------------------------------------------------

LidPreview::LidPreview(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

// The box is stored first because sizeHint works from m_box. update() is still needed, since a new
// colour or position may leave the height as it was.
void LidPreview::showBox(const PrintBoxPreview& box) {
    m_box = box;
    setFixedHeight(sizeHint().height());
    update();
}

QSize LidPreview::sizeHint() const {
    const QSizeF size = m_box.geometry().size;
    // The 16 is the 8 above and 8 below that paintEvent takes off again. A box 150.2 high gives
    // 151 + 16 = 167; rounding up keeps the last partial pixel inside the widget.
    return {int(std::ceil(size.width())), int(std::ceil(size.height())) + 16};
}

void LidPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPrintBoxPreview(painter, QRectF(rect()).adjusted(0, 8, 0, -8), m_box, RenderContext{});
}

// The maximum must be greater than the minimum, because setValue divides by their difference.
LidSlider::LidSlider(const QString& label, double minimum, double maximum, std::function<void(double)> write,
                     QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_write(std::move(write)) {
    auto* caption = new QLabel(label);
    caption->setFont(ui::textFont(ui::TextStyle::Caption));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, ui::colors::secondaryLabel());
    caption->setPalette(palette);
    caption->setFixedWidth(76);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setAccessibleName(label);
    // Only a move by the user writes; showing a stored value does not.
    connect(m_slider, &QSlider::valueChanged, this, [this] { m_write(value()); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(caption);
    row->addWidget(m_slider, 1);
}

double LidSlider::value() const {
    // Maps the whole-number position onto the range: on 0.1 to 0.9, position 500 gives 0.1 + 0.8 ×
    // 0.5 = 0.5, and one step is 0.0008.
    return m_minimum + (m_maximum - m_minimum) * m_slider->value() / double(kSliderSteps);
}

// The inverse of value(), rounded to the nearest step: 0.3 on 0.1 to 0.9 becomes 250. QSlider
// holds a position beyond its range at the end, so 1.2 on 0 to 1 asks for 1200 and lands on 1000.
// Unless signals are blocked, a changed position is also written to the type; use showValue to
// display only.
void LidSlider::setValue(double value) {
    m_slider->setValue(int(std::lround((value - m_minimum) / (m_maximum - m_minimum) * kSliderSteps)));
}

void LidSlider::showValue(double value) {
    // During a drag each move writes, and the settings change comes back here; setting the slider
    // then would shift the handle under the pointer. NaN and infinity have no position to round
    // to.
    if (m_slider->isSliderDown() || !std::isfinite(value)) return;
    // Without the blocker, showing a value would store its rounded form: 0.12345 on 0 to 1 sits at
    // position 123 and would be written back as 0.123.
    const QSignalBlocker blocker(m_slider);
    setValue(value);
}

// ---- logo ----------------------------------------------------------------------------------------------

PrintBoxLogoSection::PrintBoxLogoSection(store::StudioCatalogue& catalogue, platform::FileChooser& files,
                                         TypeRef<PrintBoxType> type, QVBoxLayout* column, QWidget* owner)
    : QObject(owner), m_catalogue(catalogue), m_files(files), m_type(type) {
    // The section is a plain QObject owned by `owner`, not a widget; its rows go straight into the
    // caller's column.
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(10);
    m_thumb = new QLabel;
    m_thumb->setMinimumHeight(kLogoRowHeight);
    m_choose = new ui::Button(QStringLiteral("Choose…"));
    connect(m_choose, &QAbstractButton::clicked, this, &PrintBoxLogoSection::chooseLogo);
    m_remove = new ui::Button(QStringLiteral("Remove"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        // The message is about an earlier choice of file, so it goes before the logo does.
        m_problem->hide();
        m_catalogue.removePrintBoxLogo(m_type.id());
    });
    logoRow->addWidget(m_thumb);
    logoRow->addStretch(1);
    logoRow->addWidget(m_choose);
    logoRow->addWidget(m_remove);
    column->addLayout(logoRow);
    m_problem = helpText({});
    m_problem->setStyleSheet(QStringLiteral("color: %1").arg(ui::colors::red().name()));
    m_problem->hide();
    column->addWidget(m_problem);
    column->addWidget(helpText(QStringLiteral(
        "A separate logo just for this box (not your order-PDF logo). Clients can add it when ordering.")));

    // One holder for the preview, sliders and checkbox, so showStored can show or hide them
    // together.
    m_logoRows = new QWidget;
    auto* rows = new QVBoxLayout(m_logoRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    m_preview = new LidPreview;
    rows->addWidget(m_preview);
    // Makes the write function for one member of the type: write(&PrintBoxType::logoX) returns a
    // callback that sets logoX. The member pointer is captured by value because the callback
    // outlives this constructor.
    const auto write = [this](double PrintBoxType::*field) {
        return [this, field](double value) { m_type.edit([&](PrintBoxType& t) { t.*field = value; }); };
    };
    m_size = new LidSlider(QStringLiteral("Size"), 0.1, 0.9, write(&PrintBoxType::logoScale));
    m_x = new LidSlider(QStringLiteral("Horizontal"), 0, 1, write(&PrintBoxType::logoX));
    m_y = new LidSlider(QStringLiteral("Vertical"), 0, 1, write(&PrintBoxType::logoY));
    rows->addWidget(m_size);
    rows->addWidget(m_x);
    rows->addWidget(m_y);
    m_always = new QCheckBox(QStringLiteral("Always add the logo (no choice at the till)"));
    m_always->setFont(ui::textFont(ui::TextStyle::Callout));
    connect(m_always, &QCheckBox::toggled, this,
            [this](bool on) { m_type.edit([&](PrintBoxType& t) { t.logoAlways = on; }); });
    rows->addSpacing(2);
    rows->addWidget(m_always);
    column->addWidget(m_logoRows);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PrintBoxLogoSection::showStored);
    showStored();
}

void PrintBoxLogoSection::chooseLogo() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose a logo image for this print box");
    request.extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("pdf")};
    request.kind = platform::FileKind::branding;
    const QStringList chosen = m_files.chooseToOpen(request);
    // Nothing chosen leaves the logo as it is, along with any message from an earlier try.
    if (chosen.isEmpty()) return;
    // A file that does not read as a logo is not copied in: the type keeps the logo it has.
    if (const auto problem = logoFileProblem(chosen.first())) {
        // The full stop is added here, so the reason from logoFileProblem is expected without one.
        m_problem->setText(QStringLiteral("“") + platform::isolated(QFileInfo(chosen.first()).fileName()) +
                           QStringLiteral("” was not used: ") + *problem + QLatin1Char('.'));
        m_problem->show();
        return;
    }
    m_problem->hide();
    // The thumbnail is not touched here; showStored picks up the new path when the settings
    // change.
    m_catalogue.importPrintBoxLogo(chosen.first(), m_type.id());
}

void PrintBoxLogoSection::showStored() {
    const PrintBoxType* type = m_type.read();
    if (!type) return;
    // The file is read again only when the logo changed, not on every slider move.
    if (!m_loaded || type->logoPath != m_shownPath) {
        // m_shownPath starts empty, which is also how a type without a logo looks. Without this
        // flag the first run would see no change and never show "No logo".
        m_loaded = true;
        m_shownPath = type->logoPath;
        // Cleared first, so a missing path, a missing file and an unreadable image all end as a
        // null image.
        m_logo = {};
        // Only the bare name counts: a full path synced from another computer names the same branding file.
        if (type->logoPath)
            if (const auto file = platform::fileInFolder(platform::DataFolders::brandingFolder(), *type->logoPath))
                m_logo = loadLogoImage(*file, 256);
        if (m_logo.isNull()) {
            m_thumb->setPixmap({});
            m_thumb->setText(QStringLiteral("No logo"));
            m_thumb->setStyleSheet(QStringLiteral("color: %1").arg(ui::colors::secondaryLabel().name()));
        } else {
            // Scaled to 68 pixels and marked as ratio 2, so it takes up 34 points and stays sharp
            // on high-density screens.
            QPixmap pixmap = QPixmap::fromImage(m_logo.scaledToHeight(2 * kLogoRowHeight, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(2);
            m_thumb->setStyleSheet({});
            m_thumb->setPixmap(pixmap);
        }
    }
    // Goes by the stored path, not the image, so a logo whose file no longer reads can still be
    // removed.
    m_remove->setVisible(type->logoPath.has_value());
    m_logoRows->setVisible(!m_logo.isNull());
    // The controls are hidden now and may keep old values; the run that shows them again also sets
    // them.
    if (m_logo.isNull()) return;
    PrintBoxPreview box = lidOf(*type, 220);
    box.logo = m_logo;
    box.logoScale = type->logoScale;
    box.logoX = type->logoX;
    box.logoY = type->logoY;
    box.textX = 0.5;
    box.textY = 0.85;
    m_preview->showBox(box);
    m_size->showValue(type->logoScale);
    m_x->showValue(type->logoX);
    m_y->showValue(type->logoY);
    // toggled also fires when code changes the box, so without this, showing the stored value
    // would count as an edit.
    const QSignalBlocker blocker(m_always);
    m_always->setChecked(type->logoAlways);
}

// ---- writing -------------------------------------------------------------------------------------------

PrintBoxWritingSection::PrintBoxWritingSection(store::StudioCatalogue& catalogue, TypeRef<PrintBoxType> type,
                                               QVBoxLayout* column, QWidget* owner)
    : QObject(owner), m_type(type) {
    m_preview = new LidPreview;
    column->addWidget(m_preview);
    m_x = new LidSlider(QStringLiteral("Horizontal"), 0, 1,
                        [this](double v) { m_type.edit([&](PrintBoxType& t) { t.textX = v; }); });
    m_y = new LidSlider(QStringLiteral("Vertical"), 0, 1,
                        [this](double v) { m_type.edit([&](PrintBoxType& t) { t.textY = v; }); });
    column->addWidget(m_x);
    column->addWidget(m_y);
    m_centre = new ui::Button(QStringLiteral("Centre horizontally & vertically"), ui::ButtonStyle::Bordered,
                              ui::ControlSize::Small);
    // Both coordinates change in one edit, and the sliders follow through showStored.
    connect(m_centre, &QAbstractButton::clicked, this, [this] {
        m_type.edit([](PrintBoxType& t) {
            t.textX = 0.5;
            t.textY = 0.5;
        });
    });
    column->addSpacing(2);
    column->addWidget(m_centre, 0, Qt::AlignLeft);
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PrintBoxWritingSection::showStored);
    showStored();
}

void PrintBoxWritingSection::showStored() {
    const PrintBoxType* type = m_type.read();
    if (!type) return;
    // Only the writing's position comes from the type's own settings; the text is a sample that is
    // not stored. No logo image is set, so the logo values are fixed numbers rather than the
    // type's.
    PrintBoxPreview box = lidOf(*type, 200);
    box.engraving = QString::fromUtf8(kSampleWriting);
    box.logoScale = 0.5;
    box.logoX = 0.5;
    box.logoY = 0.42;
    box.textX = type->textX;
    box.textY = type->textY;
    m_preview->showBox(box);
    m_x->showValue(type->textX);
    m_y->showValue(type->textY);
}

}  // namespace corvane::settings
