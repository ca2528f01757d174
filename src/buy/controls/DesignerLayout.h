#pragma once
// The frame the album, print-box and digital designers share: the light-grey preview area with its
// bottom-trailing overlay, the bottom row whose left card takes 74 % of the measured row, the two card looks,
// half-opacity dividers and the size summary of an actions card. Widgets on the main thread, owned by their
// parent or layout.

#include "model/AlbumType.h"
#include "ui/Button.h"
#include "ui/Card.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class OrderBook;
}
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {

class IdPicker;
class BuyState;

/// What a designer screen is made with: the visit's state, the shell (View Cart, and the cart shown after an
/// addition), and makers of the Buy screen's own controls that the screen places: the "Product" category
/// picker and the customer-display button (a maker that is not set places nothing). Everything outlives the
/// screen.
struct DesignerServices {
    using ControlMaker = std::function<QWidget*(QWidget* parent)>;
    BuyState& state;
    ui::ShellRequests& shell;
    ControlMaker productPicker;
    ControlMaker customerDisplayButton;
};

/// The light grey (white 0.9) behind the designers' previews and photo grids.
QColor designerBackdrop();

/// A horizontal divider drawn at half opacity.
QWidget* halfDivider(QWidget* parent = nullptr);

/// The first row of every designer panel: the caption "Product" above the Buy screen's category picker.
QWidget* productRow(const DesignerServices& services, QWidget* parent = nullptr);

/// The top of an options card's content on `panel`: a vertical stack, 16 points apart, already holding the
/// product row and a half divider; the panel adds the rest.
QVBoxLayout* optionsPanelStack(const DesignerServices& services, QWidget* panel);

/// The type picker (150 points wide) under `typeCaption` and the size picker (130) under "Size", each in its
/// captioned column, which the panel shows or hides.
struct TypeAndSizePickers {
    QWidget* typeColumn;
    IdPicker* type;
    QWidget* sizeColumn;
    IdPicker* size;
};
TypeAndSizePickers makeTypeAndSizePickers(const QString& typeCaption);

/// The width of the left card of a bottom row measured `rowWidth` points wide: (rowWidth − 14) × 0.74, but
/// never so wide that the right card gets less than `rightMinimum` (on a narrow window the actions card would
/// otherwise lie over the options); none before the row has been measured (the card then keeps its natural
/// width).
std::optional<double> leftCardWidth(double rowWidth, double rightMinimum = 0);

/// The size text of an actions card: each side in the studio's unit ("8.0 × 10.0in", "203 × 254mm").
QString sizeSummaryText(const AppSettings& settings, const AlbumSize& size);

/// The designers' View Cart button: bordered, large, full width, with the "cart" symbol and the active
/// cart's line count, kept current; a click shows the cart.
class ViewCartButton : public ui::Button {
    Q_OBJECT
public:
    /// `orders` and `shell` must outlive the button.
    ViewCartButton(store::OrderBook& orders, ui::ShellRequests& shell, QWidget* parent = nullptr);

private:
    store::OrderBook& m_orders;
};

/// An Add to Cart button: an action button (makeActionButton), prominent, with the "cart.badge.plus" symbol.
ui::Button* makeAddToCartButton(QWidget* parent = nullptr);

/// The size at the top of an actions card: a small `caption` ("Album size") above the size in the studio's
/// unit in bold; hidden while there is no size.
class SizeSummary : public QWidget {
    Q_OBJECT
public:
    explicit SizeSummary(const QString& caption, QWidget* parent = nullptr);
    void showSize(const AppSettings& settings, const std::optional<AlbumSize>& size);
    QString text() const;

private:
    QLabel* m_text;
};

/// The bottom row of a designer: two cards 14 points apart, aligned to the top, inset by 16 points, taking
/// their natural height while the designer has it (less, down to the cards' least, when it does not). The row
/// reports its inner width to the state's `rowWidth`, and the left card is leftCardWidth wide once it is
/// known; the right card takes the rest.
class DesignerBottomRow : public QWidget {
    Q_OBJECT
public:
    DesignerBottomRow(BuyState& state, QWidget* left, QWidget* right, QWidget* parent = nullptr);
    QWidget* left() const { return m_left; }
    QWidget* right() const { return m_right; }
    /// Wide enough for both cards' contents side by side, whatever width the left card was given so far.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyRowWidth();

    BuyState& m_state;
    QWidget* m_row;
    QWidget* m_left;
    QWidget* m_right;
    QWidget* m_rightHolder;
};

/// A designer's upper area: the light-grey backdrop, `content` filling it and an overlay column pinned to
/// its bottom-trailing corner, 4 points above the bottom edge; an optional bar centred along the bottom.
class DesignerPreviewArea : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPreviewArea(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    /// Replaces the content (the old one is deleted later).
    void setContent(QWidget* content);
    /// The column in the bottom-trailing corner (buttons 8 points apart, centred).
    QVBoxLayout* cornerColumn() const { return m_cornerLayout; }
    /// A bar standing `bottomGap` points above the bottom edge, centred; null for none.
    void setBottomBar(QWidget* bar, int bottomGap);
    /// Tall enough for the corner column with every button it holds, those shown only once a photo is placed
    /// included, so that placing one moves nothing around the area.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOverlays();

    QWidget* m_content;
    QWidget* m_corner;
    QVBoxLayout* m_cornerLayout;
    QWidget* m_bottomBar = nullptr;
    int m_bottomGap = 0;
};

}  // namespace corvane::buy
