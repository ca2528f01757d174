/*
 * Edits the catalogue's mouldings: importing swatches, choosing the default frame, and one row per
 * moulding for its name, size, depth, mirroring and price uplift. Rows hold an id and look the
 * moulding up for each use, and every edit goes straight to the catalogue. Its change signals lead
 * back to the section's showStored, which refills the default frame box and updates the rows. The
 * number fields are not part of that path: each follows the catalogue through its own binding.
 * Lengths are stored in inches and converted to the display unit only at the fields.
 */
#include "settings/sections/FramesSection.h"

#include "platform/FileChooser.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/catalogue/SwatchScreening.h"
#include "settings/fields/NumberField.h"
#include "settings/fields/NumberText.h"
#include "settings/fields/OptionalNumberField.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

/// The depth the 3D preview takes when a moulding has none of its own.
constexpr double kDefaultFrameDepthInches = 1.5;
/// Swatches are drawn 38 points square; twice that covers a high-density screen.
constexpr int kSwatchTilePixels = 76;

QLabel* frameRowCaption(const QString& text) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
}

/// Whenever the mouldings change.
std::function<void(QObject*, std::function<void()>)> followFrames(store::StudioCatalogue& catalogue) {
    // The connection belongs to the context object, so it ends when that object is destroyed. The
    // catalogue is captured by reference and must outlive the use of this function.
    return [&catalogue](QObject* context, std::function<void()> onChange) {
        QObject::connect(&catalogue, &store::StudioCatalogue::framesChanged, context, std::move(onChange));
    };
}

/// Whenever the mouldings or the display unit their lengths are shown in change.
std::function<void(QObject*, std::function<void()>)> followFramesAndUnit(store::StudioCatalogue& catalogue) {
    return [&catalogue](QObject* context, std::function<void()> onChange) {
        // The callback is copied here and moved only into the second connection; moving it here
        // already would leave the second one with an empty function.
        QObject::connect(&catalogue, &store::StudioCatalogue::framesChanged, context, onChange);
        QObject::connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, context, std::move(onChange));
    };
}

// Gives null for an id that is no longer in the list. The pointer is meant for use on the spot:
// rows ask again for each read instead of keeping it across edits.
const FrameStyle* findFrameById(const store::StudioCatalogue& catalogue, const QUuid& id) {
    const auto& frames = catalogue.frames();
    const auto found = std::ranges::find_if(frames, [&](const FrameStyle& f) { return f.id == id; });
    return found == frames.end() ? nullptr : &*found;
}

}  // namespace

QWidget* framesSection(SettingsPageContext& context) { return new FramesSection(context.catalogue, context.files); }

// The fixed 38 is also behind kSwatchTilePixels and the indent of a row's second line, so the
// three have to change together.
SwatchTile::SwatchTile(QWidget* parent) : QWidget(parent) { setFixedSize(38, 38); }

void SwatchTile::setImage(const QImage& image) {
    m_image = image;
    update();
}

void SwatchTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    // Until an image arrives, or if there is none, the tile shows a faint rounded placeholder.
    if (m_image.isNull()) {
        painter.fillPath(clip, ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.12));
        return;
    }
    // The image usually reaches beyond the tile, so the clip has to be set before it is drawn; it
    // also rounds the corners.
    painter.setClipPath(clip);
    // Scaled to fill: the image's shorter side spans the tile, the rest is cut off evenly.
    const QSizeF filled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 200 by 100 image is scaled to 76 by 38 and placed at x = (38 - 76) / 2 = -19, y = 0, so 19
    // points are cut off on the left and on the right.
    const QRectF target(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
    painter.drawImage(target, m_image);
}

FrameRow::FrameRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_id(id) {
    // The thumbnail is asked for only here, not in showStored, so a row goes on showing the swatch
    // it was built with. The callback captures the tile itself and needs nothing else from the
    // row.
    m_swatch = new SwatchTile;
    if (const FrameStyle* stored = frame())
        if (const auto path = stored->swatchFile())
            ImageCache::shared().thumbnail(*path, kSwatchTilePixels, m_swatch,
                                           [tile = m_swatch](const QImage& image) { tile->setImage(image); });

    m_name = new QLineEdit;
    m_name->setAccessibleName(QStringLiteral("Name"));
    // Every edit goes to the catalogue at once; a blank name is ignored there and the stored one stays.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) { m_catalogue.renameFrame(m_id, name); });
    // showStored leaves a focused name field alone when the stored name differs, so this step puts
    // the stored name back once editing ends.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (const FrameStyle* stored = frame()) showText(m_name, stored->name);
    });

    // Reads the unit at each call instead of fixing it now, so a changed display unit applies to
    // the next read or write. The bindings below copy this lambda, as they outlive the
    // constructor.
    const auto inchesIn = [this] { return m_catalogue.settings().units; };
    ValueBinding width{
        [this, inchesIn] {
            // A read after the moulding has been deleted gives 0 instead of following a null
            // pointer.
            const FrameStyle* f = frame();
            return f ? toDisplayUnit(f->widthInches(), inchesIn()) : 0.0;
        },
        [this, inchesIn](double shown) { m_catalogue.setFrameWidthOverride(fromDisplayUnit(shown, inchesIn()), m_id); },
        followFramesAndUnit(catalogue)};
    m_width = new NumberField(std::move(width), {}, {});
    m_width->lineEdit()->setFixedWidth(54);
    m_width->lineEdit()->setAccessibleName(QStringLiteral("Width"));
    m_widthUnit = frameRowCaption({});
    OptionalValueBinding depth{[this, inchesIn]() -> std::optional<double> {
                                   const FrameStyle* f = frame();
                                   // No depth of its own is passed as no value, not as 0, which
                                   // leaves the field empty so that the placeholder with the
                                   // default depth can show.
                                   if (!f || !f->depthInchesOverride) return std::nullopt;
                                   return toDisplayUnit(*f->depthInchesOverride, inchesIn());
                               },
                               [this, inchesIn](std::optional<double> shown) {
                                   // An emptied field passes nullopt on; a number is turned back
                                   // into inches first.
                                   m_catalogue.setFrameDepthOverride(
                                       shown ? std::optional(fromDisplayUnit(*shown, inchesIn())) : std::nullopt, m_id);
                               },
                               followFramesAndUnit(catalogue)};
    m_depth = new OptionalNumberField(std::move(depth), {}, 54);
    m_depth->lineEdit()->setAccessibleName(QStringLiteral("Depth"));
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_catalogue.deleteFrame(m_id); });

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(m_swatch);
    first->addWidget(m_name, 1);
    first->addStretch(1);
    first->addWidget(frameRowCaption(QStringLiteral("Size")));
    first->addWidget(m_width);
    first->addWidget(m_widthUnit);
    QLabel* depthLabel = frameRowCaption(QStringLiteral("Depth"));
    depthLabel->setToolTip(QStringLiteral("Moulding depth used by the 3D preview — leave blank for 1.5 in"));
    first->addWidget(depthLabel);
    first->addWidget(m_depth);
    first->addWidget(m_delete);

    m_noMirror = new QCheckBox(QStringLiteral("Don't mirror the pattern (ornate frames)"));
    m_noMirror->setFont(ui::textFont(ui::TextStyle::Caption));
    connect(m_noMirror, &QCheckBox::toggled, this, [this](bool on) { m_catalogue.setFrameNoTileMirror(on, m_id); });
    // Amount and type are stored by one call, so each of the two controls takes the other's half
    // from the stored moulding. The amount is no length, so this binding need not follow the
    // display unit.
    ValueBinding uplift{[this] {
                            const FrameStyle* f = frame();
                            return f ? f->priceUplift : 0.0;
                        },
                        [this](double amount) {
                            if (const FrameStyle* f = frame())
                                m_catalogue.setFrameUplift(amount, f->upliftIsPercent, m_id);
                        },
                        followFrames(catalogue)};
    m_uplift = new PriceField(std::move(uplift), QStringLiteral("0"), {});
    m_uplift->lineEdit()->setFixedWidth(60);
    m_uplift->lineEdit()->setAccessibleName(QStringLiteral("Price uplift"));
    // The order matters: index 0 is the flat amount in the studio's currency and index 1 the
    // percentage, and both the handler below and showStored rely on it.
    m_upliftType = new ui::SegmentedControl({catalogue.settings().currencyCode, QStringLiteral("%")});
    m_upliftType->setAccessibleName(QStringLiteral("Uplift type"));
    connect(m_upliftType, &ui::SegmentedControl::activated, this, [this](int index) {
        // Only the type changes and the number is kept as it is: a flat uplift of 10 becomes 10
        // percent, with no conversion.
        if (const FrameStyle* f = frame()) m_catalogue.setFrameUplift(f->priceUplift, index == 1, m_id);
    });
    QLabel* upliftLabel = frameRowCaption(QStringLiteral("Price uplift"));
    upliftLabel->setToolTip(
        QStringLiteral("Added on top of the rate-card price when this moulding is chosen — a flat "
                       "amount or a percentage of the band price"));
    // The second line starts 38 + 8 = 46 points in.
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    // Indented to start under the name field: the swatch's width and the row's spacing.
    second->addSpacing(38 + first->spacing());
    second->addWidget(m_noMirror);
    second->addStretch(1);
    second->addWidget(upliftLabel);
    second->addWidget(m_uplift);
    second->addWidget(m_upliftType);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(first);
    column->addLayout(second);
    // Comes last because showStored writes to controls made throughout this constructor.
    showStored();
}

const FrameStyle* FrameRow::frame() const { return findFrameById(m_catalogue, m_id); }

// Refreshes what the bindings do not cover: the name, the unit texts, the depth placeholder, the
// mirror box and the uplift type. The values of width, depth and uplift are left to their fields.
void FrameRow::showStored() {
    const FrameStyle* stored = frame();
    // A row can be asked to refresh after its moulding has gone; it then stays as it is.
    if (!stored) return;
    const LengthUnit unit = m_catalogue.settings().units;
    // Typed text that stands for the stored name (spaces round it are trimmed when stored) stays as typed, so
    // the cursor does not jump; a blank name is ignored by the catalogue, and leaving the field shows the stored
    // name again.
    if (!m_name->hasFocus() && m_name->text().trimmed() != stored->name) showText(m_name, stored->name);
    m_widthUnit->setText(unitSuffix(unit));
    m_depth->setUnitLabel(unitSuffix(unit));
    // The default is kept in inches, so it is converted like any stored depth: 1.5 when the unit
    // is inches.
    m_depth->setPlaceholder(localeNumberText(toDisplayUnit(kDefaultFrameDepthInches, unit)));
    {
        // setChecked would otherwise emit toggled and send the stored value back to the catalogue
        // as an edit.
        const QSignalBlocker blocker(m_noMirror);
        m_noMirror->setChecked(stored->noTileMirror);
    }
    // The currency code can change in the settings, so the segments are set anew, and before the
    // index that selects one of them.
    m_upliftType->setSegments({m_catalogue.settings().currencyCode, QStringLiteral("%")});
    m_upliftType->setCurrentIndex(stored->upliftIsPercent ? 1 : 0);
}

// Everything but the rows is built once here. The rows come from the factory given to m_rows and
// go into m_rowsLayout, which stays empty until showStored runs at the end.
FramesSection::FramesSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_files(files),
      m_rows([this](const QUuid& id, std::size_t) { return new FrameRow(m_catalogue, id); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* countLine = new QHBoxLayout;
    m_count = ui::makeLabel({}, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    countLine->addWidget(m_count);
    countLine->addStretch(1);
    m_import = new ui::Button(QStringLiteral("Import…"));
    connect(m_import, &QAbstractButton::clicked, this, &FramesSection::chooseFrameSwatches);
    countLine->addWidget(m_import);
    column->addLayout(countLine);

    m_skipped = helpText({});
    // Plain text keeps characters such as < in the message from being read as markup.
    m_skipped->setTextFormat(Qt::PlainText);
    m_skipped->setStyleSheet(QStringLiteral("color: %1").arg(ui::colors::red().name()));
    m_skipped->hide();
    column->addWidget(m_skipped);
    m_empty =
        helpText(QStringLiteral("Import moulding swatches (files or a folder). The width is read from each "
                                "filename (…_1.5in.jpg) and can be edited here."));
    column->addWidget(m_empty);

    // Label and box sit in a widget of their own so that showStored can hide them together.
    m_pickerRow = new QWidget;
    auto* picker = new QFormLayout(m_pickerRow);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_defaultFrame = new QComboBox;
    // activated reports only a choice made by the person, not the index changes made while
    // showStored refills the box. "First in list" carries no data, so its null value clears the
    // default; every other item carries a frame id.
    connect(m_defaultFrame, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_defaultFrame->itemData(index);
        m_catalogue.editSettings(
            [&](AppSettings& s) { s.defaultFrameID = value.isNull() ? std::nullopt : std::optional(value.toUuid()); });
    });
    picker->addRow(QStringLiteral("Default frame"), m_defaultFrame);
    column->addWidget(m_pickerRow);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(12);
    column->addLayout(m_rowsLayout);

    // A rename or any other edit made in a row comes back this way too, so showStored has to cope
    // with running while the person is typing.
    connect(&catalogue, &store::StudioCatalogue::framesChanged, this, &FramesSection::showStored);
    // The default frame and the uplifts' currency are pricing settings; the rows' lengths follow the unit.
    followSettingsGroups(catalogue, store::pricingSettings | store::displaySettings, this, [this] { showStored(); });
    showStored();
}

// Sorts the chosen paths into accepted and skipped ones and imports the accepted ones. The list is
// not touched here; it follows the catalogue's framesChanged.
void FramesSection::chooseFrameSwatches() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose moulding swatch images or a folder (width is read from the filename)");
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.multiple = true;
    request.extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    request.kind = platform::FileKind::swatches;
    const QStringList chosen = m_files.chooseToOpen(request);
    // Nothing chosen ends here, before the skip message is touched, so one from an earlier import
    // stays.
    if (chosen.isEmpty()) return;
    const SwatchScreening screening = screenSwatchFiles(chosen);
    const QString skipped = swatchSkipText(screening.skipped);
    // Set on each import, so a message from the last one is replaced, or hidden when nothing was
    // skipped this time.
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    // Files can be chosen and all be skipped; the catalogue is then not called.
    if (!screening.accepted.isEmpty()) m_catalogue.importFrameSwatches(screening.accepted);
}

void FramesSection::showStored() {
    const auto& frames = m_catalogue.frames();
    m_count->setText(frameCountText(std::int64_t(frames.size())));
    m_empty->setVisible(frames.empty());
    m_pickerRow->setVisible(!frames.empty());
    {
        // Clearing and refilling moves the current index several times; the blocker keeps these
        // passing states from being signalled.
        const QSignalBlocker blocker(m_defaultFrame);
        m_defaultFrame->clear();
        m_defaultFrame->addItem(QStringLiteral("First in list"));
        for (const FrameStyle& frame : frames) m_defaultFrame->addItem(frame.name, frame.id);
        const auto& chosen = m_catalogue.settings().defaultFrameID;
        // Item 0 is "First in list", so frames start at 1: with frames A and B and B as the
        // default, findData gives 2. With no default set, item 0 is chosen.
        m_defaultFrame->setCurrentIndex(chosen ? m_defaultFrame->findData(*chosen) : 0);
    }

    // The ids, in catalogue order, tell m_rows which rows are wanted. When show returns false, the
    // rows in place are refreshed one by one; a newly built row needs no such call, as its
    // constructor has already run showStored.
    std::vector<QUuid> ids;
    for (const FrameStyle& frame : frames) ids.push_back(frame.id);
    if (!m_rows.show(*m_rowsLayout, ids))
        for (FrameRow* row : m_rows.rows()) row->showStored();
}

}  // namespace corvane::settings
