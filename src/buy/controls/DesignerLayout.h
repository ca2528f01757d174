#pragma once
// The frame the album, print-box and digital designers share: the light-grey preview area with its
// bottom-trailing overlay, the bottom row whose left card has the width every designer gives it, the two card
// looks, half-opacity dividers and the size summary of an actions card. Widgets on the main thread, owned by
// their parent or layout.

#include "model/AlbumType.h"
#include "ui/Button.h"
#include "ui/Card.h"

#include <QLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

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

/// The least height of every designer's preview (the framed and flat preview, the album's and the print
/// box's, the digital files' photos): room for the framed preview's column of tool buttons with each of its
/// slots, so that no preview is squeezed into a strip by the options below it. The bottom row under it takes
/// at most what is left and its options scroll.
inline constexpr int kPreviewLeast = 280;

/// The space between the "Product" caption, its picker, the divider under it and the options below, in every
/// options card: kept small, so that a short window leaves the options themselves as much room as it can.
inline constexpr int kProductHeaderGap = 10;

/// The space above and below the cards of a designer's bottom row (beside them it is 16 points).
inline constexpr int kRowInsetVertical = 8;

/// The layout of every designer pane, top to bottom: the preview, a divider and the bottom row of cards (added
/// in this order). The preview takes 40 % of the height, never less than its least height, and the row the
/// rest (never less than its own least): the split follows the pane's height alone, not what the cards hold,
/// so that the cards and their buttons stand at the same height for every product and stay where they are
/// while a design changes.
class PreviewSplitLayout : public QLayout {
public:
    explicit PreviewSplitLayout(QWidget* parent = nullptr) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~PreviewSplitLayout() override;

    /// The preview's height in a pane `height` high (the divider included) whose preview needs at least
    /// `previewLeast` and whose row needs at least `rowLeast`.
    static int previewHeight(int height, int previewLeast, int rowLeast);

    void addItem(QLayoutItem* item) override { m_items.push_back(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QLayoutItem*> m_items;
};

/// The light grey (white 0.9) behind the designers' previews and photo grids.
QColor designerBackdrop();

/// A horizontal divider drawn at half opacity.
QWidget* halfDivider(QWidget* parent = nullptr);

/// The top of every options card, which stays put while the options under it scroll: the caption "Product"
/// above the Buy screen's category picker (made by `productPicker`; none when it is not set), then a half
/// divider, kProductHeaderGap apart; the options stand that far below it. In every designer it stands at the same place
/// of a card of the same width, so the picker shows one arrangement in one place whatever product is shown.
QWidget* productHeader(const DesignerServices::ControlMaker& productPicker, QWidget* parent = nullptr);

/// The options card's content on `panel`: a vertical stack, 16 points apart, without margins; the panel adds
/// its rows.
QVBoxLayout* optionsPanelStack(QWidget* panel);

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

/// The width, rounded, that every designer gives its options card in the state's row: leftCardWidth of the
/// state's `rowWidth` beside its actionsCardReserve (the least width of the widest right card of all
/// designers), so that the card, and the controls in it, stand at one place whatever product is shown. None
/// before the row is measured.
std::optional<int> sharedOptionsCardWidth(const BuyState& state);

/// The width of one designer's options card: the shared width (sharedOptionsCardWidth), made wider where the
/// card's own content needs `ownLeft`, but never so wide that the designer's own right card gets less than
/// `ownRight` (its buttons' room comes first). In a row wide enough for every designer's cards side by side it
/// is the shared width for all of them. None before the row is measured.
std::optional<int> optionsCardWidth(const BuyState& state, int ownLeft, int ownRight);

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

/// The bottom row of a designer: two cards 14 points apart, inset by 16 points beside them and
/// kRowInsetVertical above and below, as high as the designer's
/// split (PreviewSplitLayout) leaves the row. The row reports its inner width to the state's `rowWidth`, and
/// the left card is optionsCardWidth wide once it is known; the right card takes the rest.
class DesignerBottomRow : public QWidget {
    Q_OBJECT
public:
    DesignerBottomRow(BuyState& state, QWidget* left, QWidget* right, QWidget* parent = nullptr);
    QWidget* left() const { return m_left; }
    QWidget* right() const { return m_right; }
    /// The width the left card would show its content best at (none: its least width). The row asks the
    /// screen for that room in its least width; the card itself still takes the width every designer gives it,
    /// its content giving way where that is less. Ask again with updateGeometry() when it changes.
    void setLeftWish(std::function<int()> wish);
    /// Wide enough for both cards' contents side by side, the left card's wish included, whatever width the
    /// left card was given so far.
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
    std::function<int()> m_leftWish;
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
    /// At least kPreviewLeast tall, and tall enough for the corner column with every button it holds.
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
