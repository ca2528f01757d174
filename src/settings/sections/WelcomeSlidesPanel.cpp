#include "settings/sections/WelcomeSlidesPanel.h"

#include "platform/FileChooser.h"
#include "platform/ShownText.h"
#include "settings/fields/SliderRow.h"
#include "settings/kit/SectionForm.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

constexpr QSize thumbnailSize(56, 36);

const WelcomeSlide* findSlide(const AppSettings& settings, QUuid id) {
    const auto found = std::ranges::find(settings.welcomeSlides, id, &WelcomeSlide::id);
    return found == settings.welcomeSlides.end() ? nullptr : &*found;
}

/// Edits the slide `id` of the settings; nothing when it is gone.
void editSlide(store::StudioCatalogue& catalogue, QUuid id, const std::function<void(WelcomeSlide&)>& edit) {
    if (!findSlide(catalogue.settings(), id)) return;
    catalogue.editSettings([&](AppSettings& s) {
        for (WelcomeSlide& slide : s.welcomeSlides)
            if (slide.id == id) edit(slide);
    });
}

ValueBinding durationBinding(store::StudioCatalogue& catalogue, QUuid id) {
    return {[&catalogue, id] {
                const WelcomeSlide* slide = findSlide(catalogue.settings(), id);
                return slide ? slide->duration : 0.0;
            },
            [&catalogue, id](double seconds) {
                editSlide(catalogue, id, [seconds](WelcomeSlide& s) { s.duration = seconds; });
            },
            followSettings(catalogue, store::slideshowSettings)};
}

/// The picture `image` stretched over the thumbnail and clipped to its rounded corners, drawn at twice the
/// size so that it stays sharp on a high-density screen (the row is not on a screen yet when it is made).
QPixmap roundedThumbnail(const QImage& image) {
    constexpr qreal dpr = 2;
    QPixmap pixmap(thumbnailSize * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(), thumbnailSize), 4, 4);
    painter.setClipPath(corners);
    painter.drawImage(QRectF(QPointF(), thumbnailSize), image);
    return pixmap;
}

ui::Button* iconButton(const QString& symbol, const QString& name) {
    auto* button = new ui::Button({}, ui::ButtonStyle::Borderless);
    button->setSymbol(symbol);
    button->setAccessibleName(name);
    return button;
}

/// What a row stands for: a change of anything else leaves it in place.
bool sameRow(const WelcomeSlide& x, const WelcomeSlide& y) {
    return x.id == y.id && x.kind == y.kind && x.imageFilename == y.imageFilename;
}

}  // namespace

QString slideDurationText(double seconds) { return QString::asprintf("%.1fs", seconds); }

QString slidePrompt(WelcomeSlide::Kind kind) {
    switch (kind) {
        case WelcomeSlide::Kind::image:
            return QStringLiteral("Image slide");
        case WelcomeSlide::Kind::customerName:
            return QStringLiteral("Customer's name");
        case WelcomeSlide::Kind::notice:
            return QStringLiteral("“No photography” notice");
    }
    return {};
}

WelcomeSlideRow::WelcomeSlideRow(store::StudioCatalogue& catalogue, const WelcomeSlide& slide, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_id(slide.id) {
    m_name = new QLineEdit;
    m_name->setPlaceholderText(slidePrompt(slide.kind));
    m_name->setAccessibleName(slidePrompt(slide.kind));
    m_name->setFixedWidth(200);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { editSlide(m_catalogue, m_id, [&](WelcomeSlide& s) { s.name = text; }); });
    m_duration = new SliderRow(
        durationBinding(catalogue, m_id),
        SliderShape{.minimum = 2, .maximum = 20, .step = 0.5, .sliderWidth = 120, .textWidth = 38, .spacing = 2},
        slideDurationText, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    m_up = iconButton(QStringLiteral("chevron.up"), QStringLiteral("Move up"));
    m_down = iconButton(QStringLiteral("chevron.down"), QStringLiteral("Move down"));
    m_remove = iconButton(QStringLiteral("trash"), QStringLiteral("Remove"));
    m_remove->setDestructive(true);
    connect(m_up, &QAbstractButton::clicked, this, [this] { m_catalogue.moveWelcomeSlide(m_id, -1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { m_catalogue.moveWelcomeSlide(m_id, +1); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (const WelcomeSlide* shown = findSlide(m_catalogue.settings(), m_id)) m_catalogue.removeWelcomeSlide(*shown);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(thumbnail(slide));
    layout->addWidget(m_name);
    layout->addWidget(m_duration);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    layout->addWidget(m_remove);
    layout->addStretch(1);

    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &WelcomeSlideRow::showName);
    showName();
}

QWidget* WelcomeSlideRow::thumbnail(const WelcomeSlide& slide) {
    if (slide.kind == WelcomeSlide::Kind::image) {
        if (const auto path = slide.imagePath()) {
            const QImage image(*path);
            if (!image.isNull()) {
                m_showsPicture = true;
                QLabel* picture = new QLabel;
                picture->setFixedSize(thumbnailSize);
                picture->setPixmap(roundedThumbnail(image));
                return picture;
            }
        }
    }
    auto* icon =
        new ui::SymbolIcon(slide.kind == WelcomeSlide::Kind::customerName ? QStringLiteral("person.text.rectangle")
                                                                          : QStringLiteral("camera.badge.ellipsis"),
                           20, ui::colors::secondaryLabel());
    auto* holder = new QWidget;
    holder->setFixedSize(thumbnailSize);
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(icon, 0, Qt::AlignCenter);
    return holder;
}

void WelcomeSlideRow::showName() {
    const WelcomeSlide* slide = findSlide(m_catalogue.settings(), m_id);
    // Typing wrote the text it shows; only a change from elsewhere replaces it (and the cursor with it).
    if (slide && m_name->text() != slide->name) m_name->setText(slide->name);
}

WelcomeSlidesPanel::WelcomeSlidesPanel(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_files(files),
      m_slideRows([this](const WelcomeSlide& slide, std::size_t) { return new WelcomeSlideRow(m_catalogue, slide); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty = helpText(
        QStringLiteral("Add a few slides to play (with your music) like a short movie intro before the photos."));
    column->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rows);
    column->addWidget(buildButtons());

    auto* music = new QWidget;
    SectionForm(music).addRow(QStringLiteral("Intro music"), buildIntroMusicRow());
    column->addWidget(music);
    column->addWidget(helpText(
        QStringLiteral("Slides play top-to-bottom, full-screen. Set separate intro music to play during the welcome "
                       "slides (the slideshow music then takes over for the photos); leave it unset to use the "
                       "slideshow music throughout. The customer-name slide uses the name set on the Show page. "
                       "Syncs across machines.")));

    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &WelcomeSlidesPanel::showSlides);
    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &WelcomeSlidesPanel::showIntroMusic);
    showSlides();
    showIntroMusic();
}

QWidget* WelcomeSlidesPanel::buildButtons() {
    m_addImages = new ui::Button(QStringLiteral("Add image slides…"));
    m_addImages->setSymbol(QStringLiteral("photo"));
    connect(m_addImages, &QAbstractButton::clicked, this, &WelcomeSlidesPanel::chooseWelcomeSlideImages);
    m_addName = new ui::Button(QStringLiteral("Add customer-name slide"));
    m_addName->setSymbol(QStringLiteral("person.text.rectangle"));
    connect(m_addName, &QAbstractButton::clicked, this,
            [this] { m_catalogue.addWelcomeSlide(WelcomeSlide::Kind::customerName); });
    m_addNotice = new ui::Button(QStringLiteral("Add “no photography” slide"));
    m_addNotice->setSymbol(QStringLiteral("camera.badge.ellipsis"));
    connect(m_addNotice, &QAbstractButton::clicked, this,
            [this] { m_catalogue.addWelcomeSlide(WelcomeSlide::Kind::notice); });
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_addImages);
    row->addWidget(m_addName);
    row->addWidget(m_addNotice);
    row->addStretch(1);
    return buttons;
}

QWidget* WelcomeSlidesPanel::buildIntroMusicRow() {
    m_musicText = new QLabel;
    m_musicText->setFont(ui::textFont(ui::TextStyle::Body));
    m_musicText->setMinimumWidth(40);
    m_chooseMusic = new ui::Button(QStringLiteral("Choose…"));
    connect(m_chooseMusic, &QAbstractButton::clicked, this, &WelcomeSlidesPanel::chooseIntroMusic);
    m_removeMusic = new ui::Button(QStringLiteral("Remove"));
    connect(m_removeMusic, &QAbstractButton::clicked, &m_catalogue, &store::StudioCatalogue::removeIntroMusic);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolIcon(QStringLiteral("music.note"), 16, ui::colors::secondaryLabel()));
    row->addWidget(m_musicText, 1);
    row->addWidget(m_chooseMusic);
    row->addWidget(m_removeMusic);
    return holder;
}

std::vector<WelcomeSlideRow*> WelcomeSlidesPanel::rows() const { return m_slideRows.rows(); }

void WelcomeSlidesPanel::showSlides() {
    const std::vector<WelcomeSlide>& slides = m_catalogue.settings().welcomeSlides;
    m_empty->setVisible(slides.empty());
    m_slideRows.show(*m_rows, slides, sameRow);
}

void WelcomeSlidesPanel::showIntroMusic() {
    const std::optional<QString>& music = m_catalogue.settings().welcomeMusicPath;
    const QString text = music ? QFileInfo(*music).fileName() : QStringLiteral("Same as slideshow music");
    QPalette palette = m_musicText->palette();
    palette.setColor(QPalette::WindowText, music ? ui::colors::label() : ui::colors::secondaryLabel());
    m_musicText->setPalette(palette);
    // One line, cut in the middle when it does not fit.
    m_musicText->setText(platform::elidedText(m_musicText->fontMetrics(), text, Qt::ElideMiddle, 360));
    m_musicText->setToolTip(text);
    m_removeMusic->setVisible(music.has_value());
}

void WelcomeSlidesPanel::chooseWelcomeSlideImages() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose welcome slide images (ideally matching your display's aspect ratio)");
    request.multiple = true;
    request.extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic")};
    request.kind = platform::FileKind::branding;
    const QStringList chosen = m_files.chooseToOpen(request);
    if (!chosen.isEmpty()) m_catalogue.importWelcomeSlides(chosen);
}

void WelcomeSlidesPanel::chooseIntroMusic() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose intro music for the welcome slides");
    request.extensions = {QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("mp4"),
                          QStringLiteral("wav"), QStringLiteral("aif"), QStringLiteral("aiff")};
    request.kind = platform::FileKind::songs;
    const QStringList chosen = m_files.chooseToOpen(request);
    if (!chosen.isEmpty()) m_catalogue.importIntroMusic(chosen.first());
}

}  // namespace corvane::settings
