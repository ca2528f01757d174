#include "show/panels/MusicSection.h"

#include "platform/FileChooser.h"
#include "platform/ShownText.h"
#include "show/panels/PanelControls.h"
#include "ui/ElidedLabel.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::show {

namespace {

constexpr int kVolumeSteps = 1000;
constexpr int kPickerTextWidth = 180;

QHBoxLayout* makeRow(QWidget* parent = nullptr) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

ui::SymbolIcon* secondarySymbol(const QString& name, QWidget* parent) {
    return new ui::SymbolIcon(name, 14, ui::colors::secondaryLabel(), parent);
}

}  // namespace

MusicSection::MusicSection(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                           const IntroSlideChoice& intro, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_model(photos, catalogue, intro) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = makeRow();
    header->addWidget(makeTextLabel(QStringLiteral("Music"), ui::TextStyle::Headline, ui::colors::label(), this));
    header->addStretch(1);
    m_summary = makeTextLabel({}, ui::TextStyle::Caption, ui::colors::secondaryLabel(), this);
    header->addWidget(m_summary);
    column->addLayout(header);

    m_empty = makeTextLabel(QStringLiteral("No songs added yet."), ui::TextStyle::Caption, ui::colors::secondaryLabel(),
                            this);
    column->addWidget(m_empty);

    m_songs = new QWidget(this);
    auto* songs = new QVBoxLayout(m_songs);
    songs->setContentsMargins(0, 0, 0, 0);
    songs->setSpacing(10);
    auto* picker = makeRow();
    picker->addWidget(
        makeTextLabel(QStringLiteral("Song"), ui::TextStyle::Callout, ui::colors::secondaryLabel(), m_songs));
    m_picker = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Small, m_songs);
    picker->addWidget(m_picker);
    picker->addStretch(1);
    songs->addLayout(picker);
    m_songRows = new QVBoxLayout;
    m_songRows->setSpacing(10);
    songs->addLayout(m_songRows);
    auto* volume = makeRow();
    volume->addWidget(secondarySymbol(QStringLiteral("speaker.fill"), m_songs));
    m_volume = new QSlider(Qt::Horizontal, m_songs);
    m_volume->setRange(0, kVolumeSteps);
    volume->addWidget(m_volume, 1);
    volume->addWidget(secondarySymbol(QStringLiteral("speaker.wave.3.fill"), m_songs));
    songs->addLayout(volume);
    column->addWidget(m_songs);

    m_add =
        new ui::Button(QStringLiteral("Add songs\u2026"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    m_add->setSymbol(QStringLiteral("plus"));
    column->addWidget(m_add, 0, Qt::AlignLeft);

    connect(m_picker, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeSongMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_picker->mapToGlobal(QPoint(0, m_picker->height())));
    });
    connect(m_volume, &QSlider::valueChanged, this,
            [this](int value) { m_model.setVolume(double(value) / kVolumeSteps); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_model.addSongs(platform::FileChooser::instance()); });
    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &MusicSection::refresh);
    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &MusicSection::refresh);
    connect(&intro, &IntroSlideChoice::changed, this, &MusicSection::refresh);
    refresh();
}

QString MusicSection::summaryText() const { return m_summary->text(); }

QMenu* MusicSection::makeSongMenu() {
    auto* menu = new QMenu(this);
    const QIcon check = ui::SymbolRegistry::instance().icon(QStringLiteral("checkmark"), ui::colors::label());
    bool first = true;
    for (const MusicListModel::PickerEntry& entry : m_model.pickerEntries()) {
        QAction* action = menu->addAction(entry.checked ? check : QIcon(), entry.title);
        connect(action, &QAction::triggered, this, [this, filename = entry.filename] { m_model.chooseSong(filename); });
        if (std::exchange(first, false)) menu->addSeparator();
    }
    return menu;
}

QList<ui::Button*> MusicSection::removeButtons() const {
    QList<ui::Button*> buttons;
    for (int i = 0; i < m_songRows->count(); ++i)
        if (QWidget* row = m_songRows->itemAt(i)->widget())
            if (auto* button = row->findChild<ui::Button*>()) buttons.append(button);
    return buttons;
}

void MusicSection::refresh() {
    const AppSettings& settings = m_catalogue.settings();
    m_summary->setText(m_model.summary());
    const bool hasSongs = !settings.musicTracks.empty();
    m_empty->setVisible(!hasSongs);
    m_songs->setVisible(hasSongs);
    m_picker->setText(
        platform::elidedText(m_picker->fontMetrics(), m_model.pickerLabel(), Qt::ElideMiddle, kPickerTextWidth));
    const int volume = int(std::lround(m_model.volume() * kVolumeSteps));
    if (m_volume->value() != volume) {
        const QSignalBlocker quiet(m_volume);
        m_volume->setValue(volume);
    }
    rebuildSongRows();
}

void MusicSection::rebuildSongRows() {
    const auto& tracks = m_catalogue.settings().musicTracks;
    QList<QUuid> ids;
    for (const MusicTrack& song : tracks) ids.append(song.id);
    if (ids == m_shownSongs) return;
    m_shownSongs = ids;
    clearLayout(m_songRows);
    for (const MusicTrack& song : tracks) {
        auto* row = new QWidget(m_songs);
        auto* layout = makeRow(row);
        layout->addWidget(secondarySymbol(QStringLiteral("music.note"), row));
        layout->addWidget(new ui::ElidedLabel(song.filename, ui::TextStyle::Callout, ui::colors::label(), row), 1);
        layout->addWidget(
            makeTextLabel(song.durationText(), ui::TextStyle::Caption, ui::colors::secondaryLabel(), row));
        auto* remove = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Small, row);
        remove->setSymbol(QStringLiteral("xmark.circle.fill"));
        remove->setTint(ui::colors::secondaryLabel());
        remove->setToolTip(QStringLiteral("Remove this song"));
        connect(remove, &QAbstractButton::clicked, this, [this, id = song.id] { m_model.removeSong(id); });
        layout->addWidget(remove);
        m_songRows->addWidget(row);
    }
}

}  // namespace corvane::show
