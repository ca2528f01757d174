#include "show/screen/ImportProgressRow.h"

#include "show/screen/ShowScreen.h"
#include "jobs/Job.h"
#include "store/PhotoLibrary.h"
#include "ui/Button.h"
#include "ui/JobSheet.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace corvane::show {

namespace {
constexpr int kBarWidth = 140;
constexpr int kBarSteps = 1000;
}  // namespace

ImportProgressRow::ImportProgressRow(ShowScreen& screen, QWidget* parent) : QWidget(parent), m_screen(screen) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_bar = new QProgressBar;
    m_bar->setRange(0, kBarSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(kBarWidth);
    m_caption = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    auto* cancel = new ui::Button(QStringLiteral("Cancel"), ui::ButtonStyle::Bordered, ui::ControlSize::Small);
    connect(cancel, &QAbstractButton::clicked, &screen, &ShowScreen::cancelImport);
    row->addWidget(m_bar);
    row->addWidget(m_caption);
    row->addWidget(cancel);

    connect(&screen.photos(), &store::PhotoLibrary::importJobChanged, this, &ImportProgressRow::follow);
    follow();
}

void ImportProgressRow::follow() {
    ui::followJobOnce(m_screen.photos().importJob(), m_followed, this, [this] { refresh(); });
    refresh();
}

QString ImportProgressRow::caption() const { return m_caption->text(); }

void ImportProgressRow::refresh() {
    const store::PhotoLibrary& photos = m_screen.photos();
    const jobs::JobProgress progress = photos.importJob() ? photos.importJob()->progress() : jobs::JobProgress{};
    setVisible(photos.isImportRunning());
    m_bar->setValue(int(progress.fraction() * kBarSteps));
    m_caption->setText(importProgressText(progress.fraction(), progress.maximum));
}

}  // namespace corvane::show
