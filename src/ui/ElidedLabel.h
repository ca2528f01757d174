#pragma once
// A one-line label for names that may not fit (file names in lists). Main thread; owned by its parent.

#include "ui/Tokens.h"

#include <QLabel>

namespace corvane::ui {

/// One line of plain text, shortened in the middle when it does not fit; the whole text is its tooltip then.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, TextStyle style, const QColor& color, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_text; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_text;
};

}  // namespace corvane::ui
