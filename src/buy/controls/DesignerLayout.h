#pragma once
// The frame the album, print-box and digital designers share: the light-grey preview area with its
// bottom-trailing overlay, the bottom row whose left card has the width every designer gives it, the two card
// looks, half-opacity dividers and the size summary of an actions card. Widgets on the main thread, owned by
// their parent or layout.

#include "buy/controls/ToolColumn.h"
#include "buy/state/BuyTypes.h"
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

/// The space above and below the cards of a designer's bottom row, beside them, and between them.
inline constexpr int kRowInsetVertical = 8;
inline constexpr int kRowInset = 16;
inline constexpr int kCardGap = 14;

/// The least width of a designer's bottom row whose cards keep the widths of `reserves`.
int bottomRowWidth(const DesignerReserves& reserves);

/// The layout of every designer pane, top to bottom: the preview, a divider and the bottom row of cards (added
/// in this order). The preview takes 40 % of the height, never less than the least height every designer's
/// preview keeps (the state's designerReserves), and the row the rest, never less than the least every
/// designer's row keeps: the split follows the pane's height alone, not what the cards of this designer hold,
/// so that the cards and their buttons stand at the same height for every product and stay where they are
/// while a design changes.
class PreviewSplitLayout : public QLayout {
    Q_OBJECT
public:
    /// `state` must outlive the layout.
    explicit PreviewSplitLayout(const BuyState& state, QWidget* parent = nullptr);
    ~PreviewSplitLayout() override;

    /// What this designer's preview and row need themselves.
    int previewLeast() const;
    int rowLeast() const;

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
    const BuyState& m_state;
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

/// The width of the left card of a bottom row measured `rowWidth` points wide: (rowWidth − 14) × 0.74, at
/// least `leftMinimum`, but never so wide that the right card gets less than `rightMinimum` (on a narrow window
/// the actions card would otherwise lie over the options; the right card's buttons come first); none before the
/// row has been measured (the card then keeps its natural width).
std::optional<double> leftCardWidth(double rowWidth, double rightMinimum = 0, double leftMinimum = 0);

/// The width, rounded, that every designer gives its options card in the state's row: leftCardWidth of the
/// state's `rowWidth` with the state's designerReserves (the least widths of the widest options card and of the
/// widest right card of all designers), so that both cards, and the controls in them, stand at one place
/// whatever product is shown. None before the row is measured.
std::optional<int> sharedOptionsCardWidth(const BuyState& state);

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

/// The foot of every designer's right card, where the pointer finds the cart whatever product is shown: the
/// card's spare height, then `above` (what goes with the cart buttons; may be empty), `addToCart` (null for the
/// digital files, which add from their photo panels) and `viewCart`, which stands on the card's bottom edge.
/// The right cards of all designers have one size, so these buttons have one place.
void addCartFoot(QVBoxLayout* column, const std::vector<QWidget*>& above, QWidget* addToCart, QWidget* viewCart);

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
/// the left card is sharedOptionsCardWidth wide once it is known; the right card takes the rest.
class DesignerBottomRow : public QWidget {
    Q_OBJECT
public:
    DesignerBottomRow(BuyState& state, QWidget* left, QWidget* right, QWidget* parent = nullptr);
    QWidget* left() const { return m_left; }
    QWidget* right() const { return m_right; }
    /// The right card with the room kept beside it for the left card's shadow: what the row lays out.
    QWidget* rightColumn() const { return m_rightHolder; }
    /// Wide enough for both cards' contents side by side, whatever width the left card was given so far.
    QSize minimumSizeHint() const override;

private:
    void applyRowWidth();

    BuyState& m_state;
    QWidget* m_row;
    QWidget* m_left;
    QWidget* m_right;
    QWidget* m_rightHolder;
};

/// A designer's upper area: the light-grey backdrop, `content` filling it (or, when asked, the room beside the
/// tool column) and the tool column (ToolColumn) in its bottom-trailing corner; an optional bar centred along
/// the bottom.
class DesignerPreviewArea : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPreviewArea(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    /// Replaces the content (the old one is deleted later).
    void setContent(QWidget* content);
    /// The column of tool buttons in the bottom-trailing corner (empty until the designer places buttons).
    ToolColumn* tools() const { return m_tools; }
    /// Replaces the tool column with `tools` (the area takes it; the old one is deleted).
    void setTools(ToolColumn* tools);
    /// Whether the content leaves the tool column's width free at its trailing edge instead of lying under the
    /// column (for content of cards, which no button may cover).
    void setContentBesideTools(bool beside);
    /// A bar standing `bottomGap` points above the bottom edge, centred; null for none.
    void setBottomBar(QWidget* bar, int bottomGap);
    /// At least kPreviewLeast tall, and tall enough for the tool column with every slot.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeOverlays();

    QWidget* m_content;
    ToolColumn* m_tools;
    bool m_contentBesideTools = false;
    QWidget* m_bottomBar = nullptr;
    int m_bottomGap = 0;
};

}  // namespace corvane::buy
