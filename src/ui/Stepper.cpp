/*
 * Draws a text label with a two-arrow bezel beside it and turns clicks and the Up and Down keys
 * into one signal. Both inputs end in step(), which drops them while the stepper is disabled and
 * otherwise emits stepped() with +1 or -1; the label's text changes only when setText() is called.
 * The arrows paint the focus ring on the stepper's behalf, so a focus change here has to repaint
 * them.
 */
#include "ui/Stepper.h"

#include "ui/Labels.h"
#include "ui/SymbolRegistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

/// The bezel with the two arrows; a press on either half steps at once.
class StepperArrows : public QWidget {
public:
    explicit StepperArrows(Stepper& owner) : QWidget(&owner), m_owner(owner) { setFixedSize(13, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bezel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(colors::separator(), 1));
        painter.setBrush(isEnabled() ? colors::controlBackground() : colors::controlFill());
        painter.drawRoundedRect(bezel, 4, 4);
        // The ring's 2-pixel pen is centred on its path, so the path is drawn in by another half
        // pixel: its outer edge then falls on the widget's border instead of being cut off by it.
        if (m_owner.showsKeyboardFocus()) {
            painter.setPen(QPen(colors::withOpacity(palette().color(QPalette::Highlight), 0.55), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
        }
        if (m_pressed != 0) {
            const QRectF half = m_pressed > 0
                                    ? QRectF(bezel.left(), bezel.top(), bezel.width(), bezel.height() / 2)
                                    : QRectF(bezel.left(), bezel.center().y(), bezel.width(), bezel.height() / 2);
            // The half is a plain rectangle; the clip keeps its tint from spilling over the
            // bezel's rounded corners.
            QPainterPath clip;
            clip.addRoundedRect(bezel, 4, 4);
            painter.setClipPath(clip);
            painter.fillRect(half, colors::withOpacity(colors::label(), 0.12));
            painter.setClipping(false);
        }
        const QColor ink = isEnabled() ? colors::label() : colors::tertiaryLabel();
        const qreal mid = bezel.center().y();
        SymbolRegistry::instance().paint(painter, QRectF(2, mid - 10, 9, 9), QStringLiteral("chevron.up"), ink);
        SymbolRegistry::instance().paint(painter, QRectF(2, mid + 1, 9, 9), QStringLiteral("chevron.down"), ink);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        // At the fixed height of 22 the split is at 11: a press at y 10.5 steps up, one at y 11
        // steps down.
        m_pressed = event->position().y() < height() / 2.0 ? +1 : -1;
        update();
        m_owner.step(m_pressed);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_pressed = 0;
        update();
        QWidget::mouseReleaseEvent(event);
    }

private:
    Stepper& m_owner;
    int m_pressed = 0;
};

Stepper::Stepper(const QString& text, const QFont& font, QWidget* parent) : KeyboardFocusRing<QWidget>(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_label = makeLabel(text, font, colors::label(), this);
    // Plain text, so that a label holding markup characters is shown as written.
    m_label->setTextFormat(Qt::PlainText);
    m_arrows = new StepperArrows(*this);
    row->addWidget(m_label);
    row->addWidget(m_arrows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A stop of the Tab chain as a field is; a click on the arrows leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
}

void Stepper::setText(const QString& text) {
    m_label->setText(text);
    setAccessibleName(text);
}

QString Stepper::text() const { return m_label->text(); }

void Stepper::step(int direction) {
    // Only the sign of the direction counts: 5 emits +1, and 0 emits nothing.
    if (!isEnabled() || direction == 0) return;
    Q_EMIT stepped(direction > 0 ? +1 : -1);
}

void Stepper::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is let through because the keypad's arrows carry it; a key with Shift, Ctrl
    // or another modifier is left to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        KeyboardFocusRing<QWidget>::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? +1 : -1);
        return;
    }
    KeyboardFocusRing<QWidget>::keyPressEvent(event);
}

void Stepper::focusInEvent(QFocusEvent* event) {
    KeyboardFocusRing<QWidget>::focusInEvent(event);
    m_arrows->update();
}

void Stepper::focusOutEvent(QFocusEvent* event) {
    KeyboardFocusRing<QWidget>::focusOutEvent(event);
    m_arrows->update();
}

}  // namespace corvane::ui
