#include "show/panels/SlideshowSettingsView.h"

#include "show/panels/AutoPlanRow.h"
#include "show/panels/MusicSection.h"
#include "show/panels/PanelControls.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::show {

namespace {

// The popover's panel is 300 wide and at most 540 high; the popover itself pads its content by 14, so the
// column keeps 2 more to make the 16 of the design.
constexpr int kPanelWidth = 300;
constexpr int kPopoverPadding = 14;
constexpr int kMaxHeight = 540;
constexpr int kColumnMargin = 2;
constexpr int kScrollBarRoom = 14;  // keeps the column clear of the scroll bar when it shows

QVBoxLayout* makeColumn(QWidget* widget, int spacing) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

void setCheckedQuietly(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

}  // namespace

SlideshowSettingsView::SlideshowSettingsView(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                                             IntroSlideChoice& intro, slideshow::DurationProbe probe, QWidget* parent)
    : QScrollArea(parent), m_model(photos, catalogue, intro, std::move(probe)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    auto* column = makeColumn(content, 16);
    column->setContentsMargins(kColumnMargin, kColumnMargin, kScrollBarRoom, kColumnMargin);
    column->addWidget(makePlayback());
    column->addWidget(new ui::Divider(Qt::Horizontal, content));
    column->addWidget(makeIntro());
    column->addWidget(new ui::Divider(Qt::Horizontal, content));
    m_music = new MusicSection(photos, catalogue, intro, content);
    column->addWidget(m_music);
    column->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on; the popover's own panel shows through
    setFixedWidth(kPanelWidth - 2 * kPopoverPadding);

    connect(&m_model, &SlideshowSettingsModel::changed, this, &SlideshowSettingsView::refresh);
    refresh();
}

QWidget* SlideshowSettingsView::makePlayback() {
    auto* section = new QWidget;
    auto* column = makeColumn(section, 14);
    column->addWidget(makeTextLabel(QStringLiteral("Playback"), ui::TextStyle::Headline, ui::colors::label(), section));
    m_auto = new QCheckBox(QStringLiteral("Auto \u2014 time the show to the song"), section);
    m_plan = new AutoPlanRow(section);
    m_perSlide = new StepperRow(QStringLiteral("timer"), section);
    m_repeat = new QCheckBox(QStringLiteral("Repeat \u2014 loop the slideshow"), section);
    m_repeatCaption = makeCaption({}, section);
    m_dissolve = new StepperRow(QStringLiteral("circle.dotted"), section);
    for (QWidget* item :
         std::initializer_list<QWidget*>{m_auto, m_plan, m_perSlide, m_repeat, m_repeatCaption, m_dissolve})
        column->addWidget(item);

    connect(m_auto, &QCheckBox::toggled, &m_model, &SlideshowSettingsModel::setAutoSlideshow);
    connect(m_repeat, &QCheckBox::toggled, &m_model, &SlideshowSettingsModel::setLoopSlideshow);
    connect(m_perSlide, &StepperRow::stepped, &m_model, &SlideshowSettingsModel::stepSlideDuration);
    connect(m_dissolve, &StepperRow::stepped, &m_model, &SlideshowSettingsModel::stepDissolve);
    return section;
}

QWidget* SlideshowSettingsView::makeIntro() {
    auto* section = new QWidget;
    auto* column = makeColumn(section, 10);
    column->addWidget(
        makeTextLabel(QStringLiteral("Intro Slides"), ui::TextStyle::Headline, ui::colors::label(), section));
    m_intro = new QCheckBox(QStringLiteral("Play intro slides before the photos"), section);
    column->addWidget(m_intro);
    m_introCaption = makeCaption({}, section);
    column->addWidget(m_introCaption);
    m_introRows = new QVBoxLayout;
    m_introRows->setSpacing(6);
    column->addLayout(m_introRows);
    m_more = new ui::Button(QStringLiteral("More settings\u2026"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular,
                            section);
    m_more->setSymbol(QStringLiteral("gearshape"));
    column->addWidget(m_more, 0, Qt::AlignLeft);

    connect(m_intro, &QCheckBox::toggled, &m_model, &SlideshowSettingsModel::setShowWelcomeSlides);
    connect(m_more, &QAbstractButton::clicked, this, &SlideshowSettingsView::moreSettingsRequested);
    return section;
}

QList<QCheckBox*> SlideshowSettingsView::introSlideChecks() const {
    QList<QCheckBox*> boxes;
    for (int i = 0; i < m_introRows->count(); ++i)
        if (auto* box = qobject_cast<QCheckBox*>(m_introRows->itemAt(i)->widget())) boxes.append(box);
    return boxes;
}

void SlideshowSettingsView::refresh() {
    const bool isAuto = m_model.autoSlideshow();
    setCheckedQuietly(m_auto, isAuto);
    m_plan->setVisible(isAuto);
    if (isAuto) m_plan->setPlan(m_model.autoPlan());
    for (QWidget* manual : std::initializer_list<QWidget*>{m_perSlide, m_repeat, m_repeatCaption})
        manual->setVisible(!isAuto);
    m_perSlide->setText(m_model.perSlideText());
    m_perSlide->setCanStep(m_model.canStepSlideDuration(-1), m_model.canStepSlideDuration(+1));
    setCheckedQuietly(m_repeat, m_model.loopSlideshow());
    m_repeatCaption->setText(m_model.loopCaption());
    m_dissolve->setText(m_model.dissolveText());
    m_dissolve->setCanStep(m_model.canStepDissolve(-1), m_model.canStepDissolve(+1));

    setCheckedQuietly(m_intro, m_model.showWelcomeSlides());
    const QString caption = m_model.introCaption();
    m_introCaption->setText(caption);
    m_introCaption->setVisible(!caption.isEmpty());
    rebuildIntroRows();

    // Grow with the content up to the largest height, then scroll.
    widget()->adjustSize();
    setFixedHeight(std::min(kMaxHeight - 2 * kPopoverPadding, widget()->sizeHint().height()));
}

void SlideshowSettingsView::rebuildIntroRows() {
    std::vector<SlideshowSettingsModel::IntroRow> rows = m_model.introRows();
    const auto sameSlides = [&] {
        return rows.size() == m_shownIntroRows.size() &&
               std::equal(rows.begin(), rows.end(), m_shownIntroRows.begin(),
                          [](const auto& a, const auto& b) { return a.id == b.id && a.label == b.label; });
    };
    if (!sameSlides()) {
        clearLayout(m_introRows);
        for (const auto& row : rows) {
            auto* box = new QCheckBox(row.label, m_intro->parentWidget());
            connect(box, &QCheckBox::toggled, &m_model,
                    [this, id = row.id](bool on) { m_model.setIntroSlideEnabled(id, on); });
            m_introRows->addWidget(box);
        }
    }
    const QList<QCheckBox*> boxes = introSlideChecks();
    for (std::size_t i = 0; i < rows.size() && int(i) < boxes.size(); ++i)
        setCheckedQuietly(boxes[int(i)], rows[i].enabled);
    m_shownIntroRows = std::move(rows);
}

}  // namespace corvane::show
