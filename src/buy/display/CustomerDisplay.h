#pragma once
// The Buy screen's side of the customer display: the mode (off, on, pinned) and the rule that shows or hides
// the display, what it shows for the current product (the 3D mirror, the album or print box, the digital
// files, the room scene, the product at actual size, the photographer's preview enlarged or the product at
// best fit, inside the presenter margin and under the watermark), following the designer as it changes, the
// product comparison in its place, and the display taken down when the Buy screen goes. It also keeps each
// room's wall as rooms are entered and left. What each category shows comes from its entry, and the pictures
// of the designs from the designers, through DisplayPictures. Owned by the Buy page with the screen's state,
// which outlives it; main thread.

#include "buy/display/PresentationSignature.h"
#include "model/ProductCategory.h"
#include "platform/ScreenDirectory.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace corvane::buy {

class BuyState;

/// How the customer display shows one category.
struct CategoryDisplay {
    /// Whether the 3D model shows now (the state's 3D scene, mirrored); unset: never.
    bool (*in3D)(const BuyState& state) = nullptr;
    /// The category's own view (the album or print box fitted to whatever screen shows it, on its light
    /// backdrop; the digital files); a black screen when it gives none. Unset: the design's picture (in
    /// the room, at actual size, the preview mirrored or at best fit).
    std::function<std::unique_ptr<QWidget>()> view;
};

/// What the designers draw for the customer display. An unset function gives nothing (a black screen).
struct DisplayPictures {
    /// The current framed or flat design's picture, drawn again only when the design changed.
    std::function<QImage()> design;
    /// Per category, as its entry registers it; a category missing here shows the design's picture.
    std::map<ProductCategory, CategoryDisplay> categories;
};

class CustomerDisplay : public QObject {
    Q_OBJECT
public:
    CustomerDisplay(BuyState& state, DisplayPictures pictures, QObject* parent = nullptr);
    /// Takes the display down.
    ~CustomerDisplay() override;

    BuyState& state() const { return m_state; }

    /// The screen the client looks at; none in single-screen mode or with one screen.
    std::optional<platform::ScreenEntry> customerScreen() const;
    /// Points per real inch of the customer screen: from the studio's measured width, else from the size the
    /// screen reports; none without either.
    std::optional<double> customerPointsPerInch() const;

    /// Shows the current product in mode on or pinned when there is a customer screen; hides it otherwise.
    /// Leaves a product comparison on the display alone.
    void updateCustomerDisplay();
    /// The mode button: off → on → pinned → off, stored, then the display follows.
    void cycleMode();
    /// The actual-size button: toggles the true-size view, then the display follows.
    void toggleActualSize();
    /// The mode button is usable and the actual-size button shown.
    bool modeButtonEnabled() const { return customerScreen().has_value(); }
    bool showsActualSizeButton() const;

    /// The view for the current product, without margin and watermark.
    std::unique_ptr<QWidget> presentationContent() const;
    /// presentationContent inside the presenter margin (when above 0) under the watermark.
    std::unique_ptr<QWidget> customerDisplayContent() const;
    /// Puts the product comparison on the display while it is requested with two or more designs and a
    /// customer screen; otherwise gives the display back to the product.
    void updateCompareOnCustomerDisplay();

    /// The Buy screen came up: a pinned display comes back by itself.
    void screenAppeared();
    /// The Buy screen goes: the display goes, and mode "on" becomes "off" ("pinned" stays).
    void screenDisappeared();

Q_SIGNALS:
    /// Whether the controls are usable or shown may have changed (screens, mode, the actual-size choice).
    void controlsChanged();

private:
    void refreshContent();
    void presenterStateChanged(bool presenting);
    void paneCountChanged();
    QImage designPicture() const;

    BuyState& m_state;
    DisplayPictures m_pictures;
    PresentationSignature m_signature;
    std::size_t m_paneCount = 0;
};

}  // namespace corvane::buy
