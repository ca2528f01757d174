#pragma once
// The settings page's scroll area. It keeps its place when the control holding the keyboard focus goes away
// (its section closed, its editor replaced by another): the page itself takes the focus, instead of the
// focus moving on to the next control of the page and the page scrolling to wherever that is. Tab still
// scrolls the page to the control it reaches. Owned by the page; main thread.

#include <QScrollArea>

namespace corvane::settings {

class PageScroll : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};

}  // namespace corvane::settings
