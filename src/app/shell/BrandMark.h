#pragma once
// The brand header's logo: a coral lens mark beside the "Corvane View" word mark, scaled to the height it
// is given. Painted, so it stays sharp at any pixel ratio. Main thread; owned by the sidebar.

#include <QWidget>

namespace corvane::app {

class BrandMark : public QWidget {
    Q_OBJECT
public:
    explicit BrandMark(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(172, 46); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvane::app
