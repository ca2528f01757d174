#pragma once
// The small painted controls of the account screens: a segmented picker, a link-styled button, a check
// box, the spinning progress indicator and the sign-in screen's coral submit button.
// Widgets on the main thread, owned by their parent.

#include "ui/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QTimer;

namespace corvane::ui {

/// Draws the progress indicator's twelve spokes in `rect` at animation `phase` (0–11).
void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color, int phase);

/// The indeterminate progress indicator: spins while shown.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int size, const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QColor m_color;
    int m_phase = 0;
    QTimer* m_timer;
};

/// A segmented control: one segment per text, at most one selected (-1: none, for a stored value no
/// segment stands for). Arrow keys move the selection.
class SegmentedControl : public KeyboardFocusRing<QWidget> {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& segments, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QStringList segments() const { return m_segments; }
    /// Replaces the segments; the selection is kept when its index still names one, else none.
    void setSegments(const QStringList& segments);
    /// A system symbol drawn before each segment's text (one name per segment; empty: text only). While a
    /// segment is too narrow for both, the segments show their texts alone, shortened at the end when even
    /// that does not fit.
    void setSymbols(const QStringList& symbols);
    /// The rectangle of segment `index` in the control's own coordinates.
    QRectF segmentRect(int index) const;
    /// Off (the default): the segments share one row equally. On: the segments stand in a grid of equal
    /// cells, in as few rows as let every text show whole (with the symbols while they cost no further row),
    /// filled row by row; the height follows the width. The arrangement depends on the width and the texts
    /// alone, never on the selection.
    void setWrapping(bool wrapping);
    /// The room a wrapping segment leaves on each side of its text (10 points unless set; at least 4, which
    /// showsWholeTexts asks for): a smaller one lets a grid take more columns, hence fewer rows.
    void setCellPadding(qreal padding);
    /// A wrapping control takes at most `rows` rows (no limit unless set): where its texts would need more, the
    /// cells of that many rows show them without symbols, shortened at the end, and a shortened segment gives
    /// its whole text as its tooltip. The arrangement still follows from the width and the texts alone. Its
    /// least width then shows every text whole in that many rows, leaving out a text too long to be whole even
    /// at the control's maximum width.
    void setMostRows(int rows);
    /// Whether every segment shows its whole text at the control's present size.
    bool showsWholeTexts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrapping; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    /// The user picked another segment.
    void activated(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The segments' rectangles in a control `width` wide, and whether they leave room for the symbols.
    struct Arrangement {
        std::vector<QRectF> segments;
        bool symbols = false;
        int rows = 1;
    };
    Arrangement arrangement(qreal width) const;
    /// Whether segment `index` of `arranged` shows its whole text (with its symbol when the symbols show).
    bool showsWholeText(const Arrangement& arranged, int index) const;
    /// The width each segment's text asks for, with its symbol when `withSymbol`, padding included.
    std::vector<qreal> naturalWidths(bool withSymbol) const;
    /// The advance of each segment's text in the widest (selected) font, measured once per set of segments:
    /// a layout asks for the control's size many times a pass.
    const std::vector<qreal>& textAdvances() const;

    QStringList m_segments;
    mutable std::optional<std::vector<qreal>> m_textAdvances;
    QStringList m_symbols;
    int m_current = 0;
    bool m_wrapping = false;
    qreal m_cellPadding = 10;
    int m_mostRows = 0;
};

/// A button drawn as a link: coloured text in a given font, underlined while hovered.
class LinkButton : public KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    LinkButton(const QString& text, const QFont& font, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

/// A check box without a label of its own: a rounded square, filled with `tint` and ticked when checked.
class CheckBox : public KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    explicit CheckBox(const QColor& tint, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_tint;
};

/// The sign-in screen's main button: a full-width coral rounded rectangle with a white semibold title,
/// a small spinner before the title while busy, and drawn at half opacity while the form is not valid.
class SubmitButton : public KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    SubmitButton(const QColor& fill, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    /// Whether the form may be sent; false draws the button at opacity 0.5.
    void setFormValid(bool valid);
    bool isFormValid() const { return m_formValid; }
    /// The opacity the button is drawn at.
    qreal drawnOpacity() const { return m_formValid ? 1.0 : 0.5; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    bool m_busy = false;
    bool m_formValid = false;
    int m_phase = 0;
    QTimer* m_timer;
};

}  // namespace corvane::ui
