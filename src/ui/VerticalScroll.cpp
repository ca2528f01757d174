#include "ui/VerticalScroll.h"

#include "ui/WheelScrollsPage.h"

#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace corvane::ui {
namespace {

/// The least height the area keeps: a line or two of controls, so that it never folds away.
constexpr int kFewLines = 48;

}  // namespace

VerticalScroll::VerticalScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The card or panel behind shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->setAutoFillBackground(false);
    // The content's own wish changes with what it shows: the area's wish follows.
    content->installEventFilter(this);
    // The wheel scrolls the area over the controls inside it, changing only one clicked or tabbed to.
    new WheelScrollsPage(this);
}

void VerticalScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Narrower content runs taller: the wish follows the width.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}

int VerticalScroll::contentHeight(int width) const {
    const QWidget* content = widget();
    if (!content) return 0;
    if (content->hasHeightForWidth()) return content->heightForWidth(width);
    if (const QLayout* layout = content->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return content->sizeHint().height();
}

QSize VerticalScroll::sizeHint() const {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    const int wished = std::max(content->minimumSizeHint().width(), content->sizeHint().width());
    return QSize(wished, contentHeight(width() > 0 && isVisible() ? width() : wished));
}

QSize VerticalScroll::minimumSizeHint() const {
    const QWidget* content = widget();
    const int width = content ? content->minimumSizeHint().width() : 0;
    return QSize(width + verticalScrollBar()->sizeHint().width(), kFewLines);
}

bool VerticalScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace corvane::ui
