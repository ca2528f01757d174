#include "ui/VerticalScroll.h"

#include <QEvent>
#include <QLayout>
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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The card or panel behind shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->setAutoFillBackground(false);
    // The content's own wish changes with what it shows: the area's wish follows.
    content->installEventFilter(this);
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
    const int width = std::max(content->minimumSizeHint().width(), content->sizeHint().width());
    return QSize(width, contentHeight(width));
}

int VerticalScroll::heightForWidth(int width) const { return contentHeight(width); }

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
