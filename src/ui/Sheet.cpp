#include "ui/Sheet.h"

#include "ui/Shapes.h"
#include "ui/section/CommandRegistry.h"
#include "ui/Tokens.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

/// The hairline edge's width, kept free of content.
constexpr int kEdge = 1;

const Shadow& sheetShadow() {
    static const Shadow shadow{QColor(0, 0, 0, 90), 22, QPointF(0, 8)};
    return shadow;
}

}  // namespace

/// The parent window dimmed behind an open sheet, with the sheet's shadow cast onto it. The sheet is a
/// window of its own, so its shadow is drawn here, where it shows on every desktop, composited or not.
/// A child of the parent's top-level window, kept over the window's whole content; it takes the clicks
/// that land beside the sheet.
class SheetBackdrop : public QWidget {
public:
    SheetBackdrop(QWidget* window, Sheet* sheet) : QWidget(window), m_sheet(sheet) {
        setObjectName(QStringLiteral("sheetBackdrop"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void follow() {
        setGeometry(parentWidget()->rect());
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 0, 0, 64));
        if (m_sheet && m_sheet->isVisible()) {
            const QRect onWindow(mapFromGlobal(m_sheet->mapToGlobal(QPoint(0, 0))), m_sheet->size());
            paintShadow(p, onWindow, 0, sheetShadow());
        }
    }

private:
    QPointer<Sheet> m_sheet;
};

Sheet::Sheet(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowBackground());
    pal.setColor(QPalette::Highlight, colors::brandCoral());
    pal.setColor(QPalette::Link, colors::brandCoral());
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding);
}

Sheet::~Sheet() {
    delete m_backdrop.data();
    markClosed();
}

void Sheet::setContent(QWidget* content) {
    delete m_content;
    m_content = content;
    if (content) layout()->addWidget(content);
}

void Sheet::setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }

void Sheet::setEscapeButton(QAbstractButton* button) { m_escapeButton = button; }

void Sheet::setPadding(int padding) {
    // The edge stays uncovered, whatever the content paints.
    padding = std::max(padding, kEdge);
    layout()->setContentsMargins(padding, padding, padding, padding);
}

QWidget* Sheet::host() const { return parentWidget() ? parentWidget()->window() : nullptr; }

QWidget* Sheet::backdrop() const { return m_backdrop.data(); }

void Sheet::present() { open(); }

void Sheet::place() {
    QWidget* window = host();
    if (!window) return;
    adjustSize();
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint at(frame.center().x() - width() / 2, frame.center().y() - height() / 2);
    at.setY(std::max(at.y(), frame.top()));
    move(at);
    if (m_backdrop) m_backdrop->follow();
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The hairline edge inside the panel's rectangle, and a coral rule along its top.
    p.setPen(QPen(QColor(0, 0, 0, 56), kEdge));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void Sheet::showEvent(QShowEvent* event) {
    m_open = true;
    if (QWidget* window = host()) {
        if (!m_backdrop) m_backdrop = new SheetBackdrop(window, this);
        window->installEventFilter(this);
        m_backdrop->show();
        // The window behind is out of the keyboard's reach: the commands that act on nothing the sheet covers
        // (quitting, the help page) take their keys here.
        for (QAction* action : window->actions())
            if (reachesPastSheets(*action)) addAction(action);
    }
    place();
    QDialog::showEvent(event);
}

void Sheet::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (QWidget* window = host()) window->removeEventFilter(this);
    for (QAction* action : actions())
        if (reachesPastSheets(*action)) removeAction(action);
    delete m_backdrop.data();
    markClosed();
}

bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) place();
    return QDialog::eventFilter(watched, event);
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The kit's buttons are no push buttons, so the dialog's own default-button search never finds them.
        if (m_defaultButton && m_defaultButton->isEnabled()) m_defaultButton->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_escapeButton) {
        if (m_escapeButton->isEnabled()) m_escapeButton->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) return;
    QDialog::keyPressEvent(event);
}

void Sheet::markClosed() {
    if (!m_open) return;
    m_open = false;
    Q_EMIT closed();
}

}  // namespace corvane::ui
