#pragma once
// What the Show screen shows while the Folio has no photos: a picture symbol, "No images yet", how to bring a
// shoot in, and an Import Images button that opens the import panel. Owned by the Show screen's view; main
// thread.

#include <QWidget>

namespace corvane::show {

class ShowEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit ShowEmptyState(QWidget* parent = nullptr);

Q_SIGNALS:
    void importRequested();
};

}  // namespace corvane::show
