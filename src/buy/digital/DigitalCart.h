#pragma once
// Digital products in the cart: the add controls (a button, or a menu of the per-file options when there are
// two or more) and the add actions; their option lists and priced labels are buy/core/DigitalPricing.h. The
// lines are built by the store; each action that adds lines then asks the shell to show the cart once. No action
// changes the digital selection. Main thread.

#include "buy/core/DigitalPricing.h"
#include "model/DigitalOption.h"
#include "model/ImageItem.h"

#include "ui/Button.h"

#include <QMenu>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {

/// Adds `photos` (in their order) as digital files of `option`, tiered on this batch alone, then shows the
/// cart. Nothing happens for no photos.
void addDigitalFiles(store::OrderBook& orders, const std::vector<ImageItem>& photos, const DigitalOption& option,
                     ui::ShellRequests& shell);
/// addDigitalFiles for every photo of the Folio in file-name order.
void buyAllDigitals(store::PhotoLibrary& photos, store::OrderBook& orders, const DigitalOption& option,
                    ui::ShellRequests& shell);
/// Adds one line of a single-item option and shows the cart.
void addDigitalProduct(store::OrderBook& orders, const DigitalOption& option, ui::ShellRequests& shell);

/// The add control of a photo panel (the photos set by setPhotos) or of the All Digitals panel (every photo
/// of the Folio): a large, full-width, prominent button that adds with the first per-file option, or, with
/// two or more per-file options, a bordered button opening a menu of them. Disabled without photos or
/// without a per-file option. It follows the settings and the Folio's photos by itself.
class DigitalCartControl : public ui::Button {
    Q_OBJECT
public:
    enum class Scope { givenPhotos, allPhotos };
    /// The photos, the orders and the catalogue must outlive the control.
    DigitalCartControl(Scope scope, store::PhotoLibrary& photos, store::OrderBook& orders,
                       store::StudioCatalogue& catalogue, ui::ShellRequests& shell, QWidget* parent = nullptr);
    ~DigitalCartControl() override;

    /// The photos a photo panel adds, in file-name order (ignored for all photos).
    void setPhotos(std::vector<ImageItem> photos);
    /// The menu shown on click with two or more per-file options; null otherwise.
    QMenu* optionMenu() const { return m_menu; }

private:
    void refresh();
    void addWith(const DigitalOption& option);
    std::int64_t photoCount() const;

    Scope m_scope;
    store::PhotoLibrary& m_photoLibrary;
    store::OrderBook& m_orders;
    store::StudioCatalogue& m_catalogue;
    ui::ShellRequests& m_shell;
    std::vector<ImageItem> m_photos;
    std::vector<DigitalOption> m_options;
    QPointer<QMenu> m_menu;
};

}  // namespace corvane::buy
