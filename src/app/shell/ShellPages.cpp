/*
 * Builds two simple pages and a painted background from the shared fonts, colours and label
 * helper. Both pages stack their content in a column whose stretch keeps the heading at the top,
 * and the sheet reports its button through a signal, leaving the closing to whoever listens. The
 * background paints itself entirely in its paint event.
 */
#include "app/shell/ShellPages.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::app {

using namespace corvane::ui;

TitledPage::TitledPage(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_title(title) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(4);
    auto* heading = makeLabel(title, textFont(TextStyle::LargeTitle), colors::label(), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    QFont font = heading->font();
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    column->addWidget(heading);
    // An empty subtitle adds no label, so it leaves no blank line or extra spacing under the
    // heading.
    if (!subtitle.isEmpty())
        column->addWidget(makeLabel(subtitle, textFont(TextStyle::Title3), colors::secondaryLabel(), this));
    column->addStretch(1);
}

SheetPage::SheetPage(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* heading = makeLabel(title, textFont(TextStyle::Title2), colors::label(), this);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    column->addWidget(heading);
    // Takes up the spare height, which keeps the button row at the bottom edge.
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* done = new Button(QStringLiteral("Done"), ButtonStyle::Prominent, ControlSize::Regular, this);
    row->addWidget(done);
    column->addLayout(row);
    connect(done, &QAbstractButton::clicked, this, &SheetPage::done);
    setMinimumSize(460, 300);
}

// The attribute promises Qt that every pixel gets painted, so paintEvent() must fill the whole
// rectangle before the translucent wash goes on.
DetailBackdrop::DetailBackdrop(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void DetailBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colors::windowBackground());
    QLinearGradient wash(0, 0, 0, 320);
    wash.setColorAt(0, colors::withOpacity(colors::brandCoral(), 0.1));
    // The wash fades from 0.1 opacity at the top to nothing at 320, so its lower edge shows no
    // seam.
    wash.setColorAt(1, Qt::transparent);
    p.fillRect(QRect(0, 0, width(), 320), wash);
}

}  // namespace corvane::app
