#pragma once
// The digital-files designer of the Buy screen: above, on light grey, the photos as thumbnail grids (those
// tagged "Digital", the customer's selection and a panel for every photo of the Folio), each with a control
// that adds them to the cart as digital files; below, the studio's single-item digital products and a cart
// card. The digital selection is the Buy screen's: the photo strip toggles photos in it and Clear empties it.
// The screen keeps no state. Main thread; owned by the Buy screen's product area.

#include "model/ImageItem.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {
class Button;
class ShellRequests;
class ThumbnailLoader;
}  // namespace corvane::ui

namespace corvane::buy {
class DigitalCartControl;
}

namespace corvane::buy {

class BuyState;
class DesignerBottomRow;
class DesignerPreviewArea;
struct DesignerServices;
class DigitalPanelHeader;
class DigitalPhotoPanel;
class SingleItemRows;
class ViewCartButton;

/// The cart summary's count: "1 item", "0 items", "3 items".
QString cartItemsText(std::size_t lines);

class DigitalDesigner : public QWidget {
    Q_OBJECT
public:
    explicit DigitalDesigner(const DesignerServices& services, QWidget* parent = nullptr);
    ~DigitalDesigner() override;

    DigitalPhotoPanel* taggedPanel() const { return m_tagged; }
    DigitalPhotoPanel* selectionPanel() const { return m_selection; }
    DigitalPanelHeader* allHeader() const { return m_allHeader; }
    DigitalCartControl* buyAllControl() const { return m_buyAll; }
    QWidget* productCard() const { return m_productCard; }
    QLabel* noOptionsMessage() const { return m_noOptions; }
    /// The Add buttons of the single-item products, in settings order.
    const std::vector<ui::Button*>& singleItemButtons() const { return m_addButtons; }
    QLabel* cartCount() const { return m_cartCount; }
    ViewCartButton* viewCartButton() const { return m_viewCart; }

private:
    QWidget* makePhotoArea(const DesignerServices& services);
    QWidget* makeProductCard(const DesignerServices& services);
    QWidget* makeCartCard();
    void refreshPhotos();
    void refreshProducts();
    void refreshCart();

    BuyState& m_state;
    ui::ShellRequests& m_shell;
    std::unique_ptr<ui::ThumbnailLoader> m_thumbnails;
    DesignerPreviewArea* m_photoArea = nullptr;
    DigitalPhotoPanel* m_tagged = nullptr;
    DigitalPhotoPanel* m_selection = nullptr;
    DigitalPanelHeader* m_allHeader = nullptr;
    DigitalCartControl* m_buyAll = nullptr;
    DesignerBottomRow* m_bottomRow = nullptr;
    QWidget* m_productCard = nullptr;
    QLabel* m_noOptions = nullptr;
    QVBoxLayout* m_productRows = nullptr;
    SingleItemRows* m_rowsBox = nullptr;
    std::vector<ui::Button*> m_addButtons;
    QLabel* m_cartCount = nullptr;
    ViewCartButton* m_viewCart = nullptr;
};

}  // namespace corvane::buy
