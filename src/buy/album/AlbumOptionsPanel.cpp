/*
 * Builds the controls that edit the album design and keeps them in step with it. The constructor
 * makes each control once and wires it to a handler that copies the album out of BuyState, changes
 * one field and passes the whole copy to setAlbum. The handlers leave the other controls alone:
 * refresh() reads the state again and sets rows, selections and visibility, on a change of the
 * album, the settings or the photo library. The current type decides which sections show, while
 * the selections come from the IDs in the design.
 */
#include "buy/album/AlbumOptionsPanel.h"

#include "buy/state/ProductSettings.h"
#include "buy/controls/ProductControls.h"
#include "buy/album/AlbumBindings.h"
#include "buy/album/AlbumResolution.h"
#include "buy/controls/AlbumColourField.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/OptionsAndWording.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/FlowLayout.h"
#include "ui/KeepPlace.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

/// The cover photo's 28-point thumbnail, filling its rounded square.
class CoverThumbnail : public QWidget {
public:
    using QWidget::QWidget;
    void setImage(QImage image) {
        m_image = std::move(image);
        // Tests m_image, since `image` has been moved from by now.
        setVisible(!m_image.isNull());
        update();
    }
    QSize sizeHint() const override { return QSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        // A null image is 0 wide and 0 high, and the scale below divides by both.
        if (m_image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, 28, 28);
        painter.setClipPath(ui::continuousRoundedRect(box, 5));
        // The larger ratio makes the image cover the box, and the clip cuts off the overhang. A
        // 300 × 200 image gets max(28/300, 28/200) = 0.14, so it is drawn 42 × 28 from x = -7 and
        // loses 7 points on each side.
        const qreal scale = std::max(box.width() / m_image.width(), box.height() / m_image.height());
        const QSizeF size = QSizeF(m_image.size()) * scale;
        painter.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), m_image);
    }

private:
    QImage m_image;
};

namespace {

const QString kAlbumNoCoverText = QStringLiteral("Click a photo to set the cover");
const QString kAlbumCoverSetText = QStringLiteral("Cover set");

/// Connects a colour field to the design field `member` of the album.
void bindColour(BuyState& state, AlbumColourField* field, std::optional<QUuid> AlbumDesign::*member) {
    // `state` is the connection's context object, so the handler goes when either the field or the
    // state does, and the captured reference is not used after the state has gone. The pointer to
    // member is captured by value and picks which of the four colour IDs is written.
    QObject::connect(field, &AlbumColourField::picked, &state, [&state, member](const QUuid& id) {
        AlbumDesign album = state.album();
        album.*member = id;
        state.setAlbum(std::move(album));
    });
}

}  // namespace

// Widgets first, then the connections to the state, then one refresh() to fill them. refresh()
// touches every control, so it must not run before the last of them exists.
AlbumOptionsPanel::AlbumOptionsPanel(const DesignerServices& services, QWidget* parent)
    : QWidget(parent), m_state(services.state) {
    BuyState& state = m_state;
    QVBoxLayout* stack = optionsPanelStack(this);

    // Album type and size.
    const TypeAndSizePickers pickers = makeTypeAndSizePickers(QStringLiteral("Album"));
    // Each picker comes with the column around it: refresh() fills the picker but hides the
    // column, so that nothing of a hidden section is left standing.
    m_typeColumn = pickers.typeColumn;
    m_typePicker = pickers.type;
    m_sizeColumn = pickers.sizeColumn;
    m_sizePicker = pickers.size;
    // Each row runs on to a further row when the card is too narrow for its columns side by side.
    auto* typeRow = new ui::FlowLayout(24);
    typeRow->addWidget(m_typeColumn);
    typeRow->addWidget(m_sizeColumn);
    stack->addLayout(typeRow);
    connect(m_typePicker, &IdPicker::picked, this, [this](const std::optional<QUuid>& id) {
        AlbumDesign album = m_state.album();
        // Changes the type alone. The size, colours and cover in the copy stay as they were;
        // giving a new type its defaults is not this handler's job.
        album.typeID = id;
        m_state.setAlbum(std::move(album));
    });
    connect(m_sizePicker, &IdPicker::picked, this, [this](const std::optional<QUuid>& id) {
        AlbumDesign album = m_state.album();
        album.sizeID = id;
        m_state.setAlbum(std::move(album));
    });

    // Cover, spine, ribbon and box.
    auto* cover = new QWidget;
    auto* coverColumn = new QVBoxLayout(cover);
    coverColumn->setContentsMargins(0, 0, 0, 0);
    coverColumn->setSpacing(8);
    // The order of the segments matters: index 0 is the photo cover, both in the handler below and
    // in refresh().
    m_coverMode = new ui::SegmentedControl({QStringLiteral("Photo"), QStringLiteral("Colour")});
    m_coverMode->setFixedWidth(150);
    coverColumn->addWidget(m_coverMode, 0, Qt::AlignLeft);
    // The status row and the colour field below it take turns, and refresh() shows exactly one of
    // them.
    m_coverStatusRow = new QWidget;
    auto* statusRow = new QHBoxLayout(m_coverStatusRow);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(8);
    m_coverThumb = new CoverThumbnail;
    m_coverThumb->setFixedSize(28, 28);
    ui::keepPlaceWhenHidden(m_coverThumb);
    m_coverStatus = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    // As wide as its longer text whichever it shows, the thumbnail's place kept while there is none: setting
    // the cover changes no width, so the columns beside it, the card and the cart buttons stay where they were.
    const QFontMetrics statusMetrics(m_coverStatus->font());
    m_coverStatus->setMinimumWidth(std::max(statusMetrics.horizontalAdvance(kAlbumNoCoverText),
                                            statusMetrics.horizontalAdvance(kAlbumCoverSetText)));
    statusRow->addWidget(m_coverThumb, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_coverStatus, 0, Qt::AlignVCenter);
    coverColumn->addWidget(m_coverStatusRow, 0, Qt::AlignLeft);
    m_coverColour = new AlbumColourField;
    coverColumn->addWidget(m_coverColour, 0, Qt::AlignLeft);
    connect(m_coverMode, &ui::SegmentedControl::activated, this, [this](int index) {
        AlbumDesign album = m_state.album();
        album.usePhotoCover = index == 0;
        m_state.setAlbum(std::move(album));
    });

    m_spineColour = new AlbumColourField;
    m_spineColumn = captionedColumn(QStringLiteral("Spine"), m_spineColour);

    auto* ribbon = new QWidget;
    auto* ribbonColumn = new QVBoxLayout(ribbon);
    ribbonColumn->setContentsMargins(0, 0, 0, 0);
    ribbonColumn->setSpacing(6);
    m_ribbonColour = new AlbumColourField;
    m_hideRibbon = new QCheckBox(QStringLiteral("Hide ribbon"));
    m_hideRibbon->setFont(ui::textFont(ui::TextStyle::Caption));
    ribbonColumn->addWidget(m_ribbonColour, 0, Qt::AlignLeft);
    ribbonColumn->addWidget(m_hideRibbon, 0, Qt::AlignLeft);
    m_ribbonColumn = captionedColumn(QStringLiteral("Ribbon"), ribbon);
    // Listens to clicked, which setChecked does not emit, so refresh() can set the tick without
    // writing to the design again.
    connect(m_hideRibbon, &QCheckBox::clicked, this, [this](bool checked) {
        AlbumDesign album = m_state.album();
        album.hideRibbon = checked;
        m_state.setAlbum(std::move(album));
    });

    m_boxColour = new AlbumColourField;
    m_boxColumn = captionedColumn(QStringLiteral("Box colour"), m_boxColour);

    bindColour(state, m_coverColour, &AlbumDesign::coverColourID);
    bindColour(state, m_spineColour, &AlbumDesign::spineColourID);
    bindColour(state, m_ribbonColour, &AlbumDesign::ribbonColourID);
    bindColour(state, m_boxColour, &AlbumDesign::boxColourID);

    auto* colourRow = new ui::FlowLayout(16);
    // The cover column is not kept in a member because it is never hidden as a whole; refresh()
    // switches only what is inside it.
    colourRow->addWidget(captionedColumn(QStringLiteral("Cover"), cover));
    colourRow->addWidget(m_spineColumn);
    colourRow->addWidget(m_ribbonColumn);
    colourRow->addWidget(m_boxColumn);
    stack->addLayout(colourRow);

    // The option groups get their binding by group ID through this function, which reads m_state
    // when it is called. Which groups and wording fields appear is settled later, by showFor in
    // refresh().
    m_optionsAndWording =
        new OptionsAndWording([this](const QUuid& groupID) { return albumOptionBinding(m_state, groupID); },
                              albumWordingAccess(m_state), this);
    stack->addWidget(m_optionsAndWording);
    // Takes up the spare height, so the sections stay together at the top of a tall card.
    stack->addStretch();

    connect(&state, &BuyState::albumChanged, this, &AlbumOptionsPanel::refresh);
    followProductSettings(state.catalogue(), this, &AlbumOptionsPanel::refresh);
    // The cover photo can leave the library while the design still holds its ID, so the thumbnail
    // and status text have to follow the library as well as the album.
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &AlbumOptionsPanel::refresh);
    refresh();
}

// Brings each section in line with the current type and design, hidden ones included, except that
// the cover status is filled only while it shows. Lists are set before selections, so that a
// selection is made against the new type's list and not the previous one.
void AlbumOptionsPanel::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    const AlbumDesign& album = m_state.album();
    const AlbumType type = currentAlbumType(m_state);

    // A single album type leaves nothing to choose, so its column is hidden. The size column
    // differs: it shows even for one size and goes only when the type has none.
    m_typeColumn->setVisible(settings.albumTypes.size() >= 2);
    m_typePicker->setRows(namedItemPickerRows(std::span<const AlbumType>(settings.albumTypes)));
    m_typePicker->setSelection(album.typeID);
    m_sizeColumn->setVisible(!type.sizes.empty());
    m_sizePicker->setRows(sizePickerRows(type.sizes));
    m_sizePicker->setSelection(album.sizeID);

    // Weighs the type together with the design, and decides between status row and colour field.
    // The segmented control shows the design's own usePhotoCover instead, and is hidden when the
    // type allows no photo cover.
    const bool photoCover = usesPhotoCover(type, album);
    m_coverMode->setVisible(type.allowPhotoCover);
    m_coverMode->setCurrentIndex(album.usePhotoCover ? 0 : 1);
    m_coverStatusRow->setVisible(photoCover);
    m_coverColour->setVisible(!photoCover);
    // With a colour cover the image lookup is skipped; the thumbnail and text keep their last
    // content inside the hidden row.
    if (photoCover) {
        const QImage image = albumCoverImage(album, m_state.photos().items(), m_state.images());
        m_coverThumb->setImage(image);
        // A null image covers both a cover that was never chosen and one whose photo is no longer
        // in the library, so both ask for a click on a photo.
        m_coverStatus->setText(image.isNull() ? kAlbumNoCoverText : kAlbumCoverSetText);
    }
    m_coverColour->setColours(type.coverColours);
    m_coverColour->setSelection(album.coverColourID);

    m_spineColumn->setVisible(type.hasSpine);
    m_spineColour->setColours(type.spineColours);
    m_spineColour->setSelection(album.spineColourID);

    m_ribbonColumn->setVisible(type.hasRibbon);
    m_ribbonColour->setColours(type.ribbonColours);
    m_ribbonColour->setSelection(album.ribbonColourID);
    // Hiding the ribbon only dims its colour field. The chosen colour stays in the design and is
    // there again when the box is unticked.
    setDimmed(m_ribbonColour, album.hideRibbon, 0.5);
    m_hideRibbon->setChecked(album.hideRibbon);

    m_boxColumn->setVisible(type.boxMode != AlbumBoxMode::none);
    m_boxColour->setColours(type.boxColours);
    m_boxColour->setSelection(album.boxColourID);

    m_optionsAndWording->showFor(type.options, type.textFields);
}

}  // namespace corvane::buy
