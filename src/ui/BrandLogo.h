#pragma once
// The product's logo: a coral lens mark beside the "Corvane" word mark with "VIEW" beneath, scaled to
// the height it is given and read out as "Corvane View". Painted, so it stays sharp at any pixel ratio.
// Main thread; owned by its parent.

#include <QWidget>

namespace corvane::ui {

class BrandLogo : public QWidget {
    Q_OBJECT
public:
    explicit BrandLogo(int height, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_height;
};

}  // namespace corvane::ui
