/*
 * Lets the user type an exact width and height for a box and apply both together. The two fields
 * read and write a pair of values kept in the editor, and the box itself is changed only when the
 * panel asks the editor to apply them. The button and the Return key take the same path, which
 * ends with a signal to the owner.
 */
#include "designer/ExactSizePanel.h"

#include "designer/NumberEntry.h"
#include "designer/model/LayoutEditor.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::designer {

// The unit only chooses the suffix after the fields; their numbers are the editor's own values and
// are not converted here.
ExactSizePanel::ExactSizePanel(LayoutEditor& editor, LengthUnit units, QWidget* parent)
    : QWidget(parent), m_editor(editor) {
    setFixedWidth(230);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(ui::makeLabel(QStringLiteral("Box size"),
                                    ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold), ui::colors::label()));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_width = new NumberEntry([&editor] { return editor.editBoxW(); }, [&editor](double v) { editor.setEditBoxW(v); },
                              60, Qt::AlignRight, QStringLiteral("W"));
    m_height = new NumberEntry([&editor] { return editor.editBoxH(); }, [&editor](double v) { editor.setEditBoxH(v); },
                               60, Qt::AlignRight, QStringLiteral("H"));
    const QFont body = ui::textFont(ui::TextStyle::Body);
    row->addWidget(m_width);
    row->addWidget(ui::makeLabel(QStringLiteral("×"), body, ui::colors::secondaryLabel()));
    row->addWidget(m_height);
    row->addWidget(ui::makeLabel(lengthSuffix(units), body, ui::colors::secondaryLabel()));
    row->addStretch(1);
    column->addLayout(row);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* applyButton = new ui::Button(QStringLiteral("Apply"), ui::ButtonStyle::Prominent);
    connect(applyButton, &QAbstractButton::clicked, this, &ExactSizePanel::apply);
    actions->addWidget(applyButton);
    column->addLayout(actions);
}

// Selecting the whole text lets the first key typed replace the old width.
void ExactSizePanel::focusWidth() {
    m_width->setFocus(Qt::PopupFocusReason);
    m_width->selectAll();
}

void ExactSizePanel::apply() {
    // The typed text reaches the values before they are read.
    m_width->commit();
    m_height->commit();
    // Comes after both commits and before the signal, so whoever receives it finds the size
    // already handed to the editor.
    m_editor.applyBoxSize();
    Q_EMIT applied();
}

// Receives keys that the focused child did not accept. Return and the keypad's Enter apply the
// size and stop here; other keys get QWidget's default handling.
void ExactSizePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace corvane::designer
