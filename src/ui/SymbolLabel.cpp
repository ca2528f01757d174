/*
 * Lays out an icon, a label and a trailing stretch in one row, with the icon and the gap scaled
 * from the font's pixel size.
 */
#include "ui/SymbolLabel.h"

#include "ui/Labels.h"
#include "ui/SymbolIcon.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace corvane::ui {

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& color,
                         QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // For a 13-pixel font the gap is 6 and the symbol 15 (14.95 rounded); below 10 pixels the gap
    // stays at 5.
    row->setSpacing(qMax(5, QFontInfo(font).pixelSize() / 2));
    m_icon = new SymbolIcon(symbol, qRound(QFontInfo(font).pixelSize() * 1.15), color, this);
    m_label = makeLabel(text, font, color, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void SymbolLabel::setWordWrap(bool wrap) {
    m_label->setWordWrap(wrap);
    auto* row = static_cast<QBoxLayout*>(layout());
    // A wrapping text takes the rest of the row rather than the narrow width Qt guesses for it.
    row->setAlignment(m_label, wrap ? Qt::Alignment() : Qt::AlignVCenter);
    row->setStretchFactor(m_label, wrap ? 1 : 0);
    // The last item is the constructor's stretch: it takes the spare width beside a single line
    // and yields it to wrapping text.
    row->setStretch(row->count() - 1, wrap ? 0 : 1);
}

void SymbolLabel::setColor(const QColor& color) {
    m_icon->setColor(color);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, color);
    m_label->setPalette(pal);
}

}  // namespace corvane::ui
