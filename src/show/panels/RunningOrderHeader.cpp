#include "show/panels/RunningOrderHeader.h"

#include "show/panels/PanelControls.h"
#include "show/panels/SlideshowSettingsView.h"
#include "store/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/Popover.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvane::show {

RunningOrderHeader::RunningOrderHeader(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                                       IntroSlideChoice& intro, slideshow::DurationProbe probe, QWidget* parent)
    : QWidget(parent), m_photos(photos), m_catalogue(catalogue), m_intro(intro), m_probe(std::move(probe)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeTextLabel(QStringLiteral("Slideshow"), ui::TextStyle::Headline, ui::colors::label(), this));
    row->addStretch(1);
    m_add = new ui::Button(QStringLiteral("Add Images"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    m_add->setSymbol(QStringLiteral("plus"));
    m_shuffle = new ui::Button(QStringLiteral("Shuffle"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    m_shuffle->setSymbol(QStringLiteral("shuffle"));
    m_gear = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    m_gear->setSymbol(QStringLiteral("gearshape"));
    m_gear->setToolTip(QStringLiteral("Slideshow settings \u2014 playback, intro slides and music"));
    for (ui::Button* button : {m_add, m_shuffle, m_gear}) row->addWidget(button);
    m_popover = new ui::Popover(this);

    connect(m_add, &QAbstractButton::clicked, this, &RunningOrderHeader::addImagesRequested);
    connect(m_shuffle, &QAbstractButton::clicked, &photos, &store::PhotoLibrary::reshuffle);
    connect(m_gear, &QAbstractButton::clicked, this, &RunningOrderHeader::openSettings);
}

void RunningOrderHeader::openSettings() {
    if (m_popover->isOpen()) return;
    auto* view = new SlideshowSettingsView(m_photos, m_catalogue, m_intro, m_probe);
    connect(view, &SlideshowSettingsView::moreSettingsRequested, this, [this] {
        closeSettings();
        Q_EMIT moreSettingsRequested();
    });
    m_popover->setContent(view);
    m_popover->showFor(m_gear, Qt::BottomEdge);
}

void RunningOrderHeader::closeSettings() { m_popover->close(); }

bool RunningOrderHeader::isSettingsOpen() const { return m_popover->isOpen(); }

SlideshowSettingsView* RunningOrderHeader::settingsView() const {
    return isSettingsOpen() ? qobject_cast<SlideshowSettingsView*>(m_popover->content()) : nullptr;
}

}  // namespace corvane::show
