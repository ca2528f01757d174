#include "ui/Sheet.h"

#include "ui/Tokens.h"

#include <QPalette>
#include <QVBoxLayout>

namespace corvane::ui {

Sheet::Sheet(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowBackground());
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
}

Sheet::~Sheet() { markClosed(); }

void Sheet::setContent(QWidget* content) {
    delete m_content;
    m_content = content;
    if (content) layout()->addWidget(content);
}

void Sheet::present() { open(); }

void Sheet::showEvent(QShowEvent* event) {
    m_open = true;
    QDialog::showEvent(event);
}

void Sheet::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    markClosed();
}

void Sheet::markClosed() {
    if (!m_open) return;
    m_open = false;
    Q_EMIT closed();
}

}  // namespace corvane::ui
