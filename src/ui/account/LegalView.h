#pragma once
// The content of the legal documents' sheet (560 × 620): the title and a "Done" button (Return presses
// it) over the scrolling document. It closes nothing itself: "Done" calls `onClose`, and the presenter
// ends the sheet. Main thread; owned by the sheet.

#include "ui/account/LegalDoc.h"

#include <QWidget>

#include <functional>

namespace corvane::ui {

class Button;

class LegalView : public QWidget {
    Q_OBJECT
public:
    LegalView(LegalDoc doc, std::function<void()> onClose, QWidget* parent = nullptr);

    LegalDoc doc() const { return m_doc; }
    Button* doneButton() const { return m_done; }
    /// The widget of each document line, in order (for tests).
    QList<QWidget*> lineWidgets() const { return m_lines; }

private:
    QWidget* makeLine(const LegalLine& line);

    LegalDoc m_doc;
    std::function<void()> m_onClose;
    Button* m_done = nullptr;
    QList<QWidget*> m_lines;
};

}  // namespace corvane::ui
