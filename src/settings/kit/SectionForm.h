#pragma once
// The two-column form of the longer settings sections: labelled rows (label on the left, control on the
// right) and rows across both columns (help texts, toggles, dividers, headings). A grid rather than a form
// layout, because a form layout gives a wrapped help text spanning both columns one line too little height.
// Lays out the widget it is made for; main thread.

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace corvane::settings {

/// A help text: caption font, secondary colour, wrapped.
QLabel* helpText(const QString& text);
/// A heading above a part of a section: caption font when `caption`, else subheadline; semibold, label colour.
QLabel* subheading(const QString& text, bool caption);

class SectionForm {
public:
    /// Lays out `owner` (which must have no layout yet).
    explicit SectionForm(QWidget* owner);

    /// A row: `label` on the left, `control` on the right; returns the label.
    QLabel* addRow(const QString& label, QWidget* control);
    /// A row across both columns.
    void addWide(QWidget* widget);

private:
    QGridLayout* m_grid;
};

}  // namespace corvane::settings
